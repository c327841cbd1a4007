#include "Async.h"
#include "ErrorBox.h"
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace nervalo {

namespace {
class TAwait final : public IAwait {
public:
    TAwait(QObject* owner, std::function<void()> work) : owner_(owner), work_(std::move(work)) {}
    void Await(std::function<void()> completion) override;

private:
    QPointer<QObject> owner_;
    std::function<void()> work_;
};

void TAwait::Await(std::function<void()> completion) {
    // An owner already gone by now starts nothing.
    if (!owner_)
        return;
    auto error = std::make_shared<std::exception_ptr>();
    // The watcher is the owner's child: destroying the owner destroys it and
    // with it the pending completion.
    auto* watcher = new QFutureWatcher<void>(owner_.data());
    QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher,
                     [watcher, error, completion = std::move(completion)] {
                         watcher->deleteLater();
                         try {
                             if (completion)
                                 completion();
                         } catch (...) {
                             ShowDefaultError(ErrorText(std::current_exception()));
                         }
                         if (*error)
                             ShowDefaultError(ErrorText(*error));
                     });
    watcher->setFuture(QtConcurrent::run(&BackgroundPool(), [work = std::move(work_), error] {
        try {
            work();
        } catch (...) {
            *error = std::current_exception();
        }
    }));
}
} // namespace

QThreadPool& BackgroundPool() {
    // Work parts get a pool of their own: Qt's global pool also serves the
    // main thread's own work (painting), which must never wait behind them.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool(QCoreApplication::instance());
        p->setMaxThreadCount(8);
        return p;
    }();
    return *pool;
}

std::shared_ptr<IAwait> Async(QObject* owner, std::function<void()> work) {
    Q_ASSERT(owner);
    return std::make_shared<TAwait>(owner, std::move(work));
}

} // namespace nervalo
