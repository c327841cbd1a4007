#pragma once
// Background tasks: a work part on a pool thread, then a completion part on
// the main thread.
//
//   Async([=] { hata = Loader(); })->Await([=] { /* main thread */ });
//
// Nothing runs until Await. Await returns at once; when the work part has
// ended, the completion part runs on the main thread through its event loop.
// An error the work part did not catch is re-raised on the main thread after
// the completion part and shown by the default error box (ErrorBox.h).
// Completion parts that touch a window should hold it in a QPointer: the
// window may be gone by then.
#include <functional>
#include <memory>

namespace nervalo {

class IAwait {
public:
    virtual ~IAwait() = default;
    virtual void Await(std::function<void()> completion) = 0;
};

class TAwait final : public IAwait, public std::enable_shared_from_this<TAwait> {
public:
    explicit TAwait(std::function<void()> work) : FAsync(std::move(work)) {}
    void Await(std::function<void()> completion) override;

private:
    std::function<void()> FAsync;
};

std::shared_ptr<IAwait> Async(std::function<void()> work);

// Runs `f` on the main thread and waits for it (at once when already there).
// For the window work a work part needs done.
void Synchronize(const std::function<void()>& f);

} // namespace nervalo
