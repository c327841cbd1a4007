/*
 * Start prepares the view on the caller's thread, runs the loader through Async under owner_, and
 * restores the view in the Await completion. running_ guards against a second load until that
 * completion runs.
 */
#include "TabLoad.h"
#include "Async.h"
#include "BaglantiAc.h"
#include "MessageBox.h"

namespace nervalo {

TabLoad::TabLoad(LoadView view) : view_(std::move(view)), owner_(std::make_unique<QObject>()) {}

TabLoad::~TabLoad() = default;

bool TabLoad::Running() const {
    return running_;
}

bool TabLoad::Start(std::function<bool()> loader, std::function<void(bool)> done, bool reportFailure) {
    if (running_)
        return false;
    running_ = true;
    if (view_.busy)
        view_.busy->start();
    if (view_.control)
        view_.control->setEnabled(false);
    if (view_.detach)
        view_.detach();
    if (view_.beginUpdate)
        view_.beginUpdate();
    // Shared, because the flag is written by the loader on the pool thread and read later by the
    // completion.
    auto hata = std::make_shared<bool>(false);
    Async(owner_.get(), [hata, loader = std::move(loader)] {
        *hata = loader();
    })->Await([this, hata, done = std::move(done), reportFailure] {
        // Cleared first, so done may start the next load.
        running_ = false;
        if (view_.attach)
            view_.attach();
        if (view_.endUpdate)
            view_.endUpdate();
        if (view_.control)
            view_.control->setEnabled(true);
        if (view_.busy)
            view_.busy->stop();
        if (*hata && reportFailure)
            MesajGoster(kBaglantiKurulamiyor, DialogType::Error, {DialogButton::OK}, 0, DialogButton::OK);
        if (done)
            done(*hata);
    });
    return true;
}

} // namespace nervalo
