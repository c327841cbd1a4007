#pragma once
// The loading protocol of a data tab, on top of Async:
//   main thread: busy indicator on, control disabled, view detached, bulk
//                update begun;
//   pool thread: the loader (own connection clone, own dataset), answering
//                true when the load failed;
//   main thread: view re-attached, bulk update ended, control enabled, busy
//                indicator off, then the connection-failed box when the load
//                failed and the tab reports failures, then `done`.
// One load per tab at a time: Start while a load runs is skipped (the running
// load brings the fresh rows anyway), so two loads never fill one dataset.
// The load belongs to this object (Async's owner): a TabLoad destroyed while
// its loader runs drops the completion, so the tab that held it is never
// touched again.
#include "BusyIndicator.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace nervalo {

struct LoadView {
    QPointer<BusyIndicator> busy;      // may be null
    QPointer<QWidget> control;         // the grid (or the search box); may be null
    std::function<void()> detach;      // optional: detach the view from its data source
    std::function<void()> attach;      // optional: attach it again
    std::function<void()> beginUpdate; // optional: bulk update bracket
    std::function<void()> endUpdate;
};

class TabLoad final {
public:
    explicit TabLoad(LoadView view);
    ~TabLoad();
    TabLoad(const TabLoad&) = delete;
    TabLoad& operator=(const TabLoad&) = delete;

    bool Running() const;
    // Starts a load; false (and nothing done) when one is still running.
    // `loader` runs on a pool thread; an error it throws is shown by the
    // default error box after the view is restored and `done` has run.
    bool Start(std::function<bool()> loader, std::function<void(bool hata)> done = {},
               bool reportFailure = true);

private:
    LoadView view_;
    bool running_ = false;
    // Owns the running load's completion; goes with this object.
    std::unique_ptr<QObject> owner_;
};

} // namespace nervalo
