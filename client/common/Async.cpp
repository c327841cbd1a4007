#include "Async.h"
#include "ErrorBox.h"
#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace nervalo {

namespace {
// Work parts get a pool of their own: they may block waiting for the main
// thread (message boxes, Synchronize), and Qt's global pool also serves the
// main thread's own work (painting), which must never wait behind them.
QThreadPool& WorkPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool(QCoreApplication::instance());
        p->setMaxThreadCount(8);
        return p;
    }();
    return *pool;
}
} // namespace

void TAwait::Await(std::function<void()> completion) {
    QObject* main = QCoreApplication::instance();
    auto self = shared_from_this();
    WorkPool().start([self, main, completion = std::move(completion)] {
        std::exception_ptr error;
        try {
            self->FAsync();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            main,
            [completion, error] {
                try {
                    if (completion)
                        completion();
                } catch (...) {
                    ShowDefaultError(ErrorText(std::current_exception()));
                }
                if (error)
                    ShowDefaultError(ErrorText(error));
            },
            Qt::QueuedConnection);
    });
}

std::shared_ptr<IAwait> Async(std::function<void()> work) {
    return std::make_shared<TAwait>(std::move(work));
}

void Synchronize(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        f();
    else
        QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
}

} // namespace nervalo
