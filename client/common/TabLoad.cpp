#include "TabLoad.h"
#include "Async.h"
#include "BaglantiAc.h"
#include "MessageBox.h"

namespace nervalo {

struct TabLoad::State {
    LoadView view;
    bool running = false;
};

TabLoad::TabLoad(LoadView view) : state_(std::make_shared<State>()) {
    state_->view = std::move(view);
}

TabLoad::~TabLoad() {
    // A load still running finishes without touching the tab that is gone.
    state_->view = LoadView{};
}

bool TabLoad::Running() const {
    return state_->running;
}

bool TabLoad::Start(std::function<bool()> loader, std::function<void(bool)> done, bool reportFailure) {
    if (state_->running)
        return false;
    state_->running = true;
    const LoadView& v = state_->view;
    if (v.busy)
        v.busy->start();
    if (v.control)
        v.control->setEnabled(false);
    if (v.detach)
        v.detach();
    if (v.beginUpdate)
        v.beginUpdate();
    auto hata = std::make_shared<bool>(false);
    Async([hata, loader = std::move(loader)] {
        *hata = loader();
    })->Await([state = state_, hata, done = std::move(done), reportFailure] {
        state->running = false;
        const LoadView& v = state->view;
        if (v.attach)
            v.attach();
        if (v.endUpdate)
            v.endUpdate();
        if (v.control)
            v.control->setEnabled(true);
        if (v.busy)
            v.busy->stop();
        if (*hata && reportFailure)
            MesajGoster(kBaglantiKurulamiyor, DialogType::Error, {DialogButton::OK}, 0, DialogButton::OK);
        if (done)
            done(*hata);
    });
    return true;
}

} // namespace nervalo
