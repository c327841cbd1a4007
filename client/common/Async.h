#pragma once
// Background tasks: a work part on a pool thread, then a completion part on
// the main thread. The one way this program runs work off the main thread.
//
//   Async(owner, [copy] { result = Fetch(copy); })->Await([=] { /* main thread */ });
//
// Nothing runs until Await. Await returns at once; when the work part has
// ended, the completion part runs on the main thread through its event loop.
// The task belongs to `owner` (an object of the main thread, usually the
// window or tab that started it): once `owner` is destroyed the completion
// part and any error of the work part are dropped, so a completion never
// reaches a window that is gone. The work part itself runs to its end: it
// must therefore only use what it owns (a connection clone, a login-record
// copy made with Kopyala, a dataset shared by shared_ptr), never a window.
// An error the work part did not catch is re-raised on the main thread after
// the completion part and shown by the default error box (ErrorBox.h).
#include <QObject>
#include <functional>
#include <memory>

class QThreadPool;

namespace nervalo {

class IAwait {
public:
    virtual ~IAwait() = default;
    virtual void Await(std::function<void()> completion) = 0;
};

std::shared_ptr<IAwait> Async(QObject* owner, std::function<void()> work);

// The pool the work parts run on (tests wait on it).
QThreadPool& BackgroundPool();

} // namespace nervalo
