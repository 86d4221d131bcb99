#pragma once

#include "protocol/CancellationToken.h"

#include <QObject>
#include <coroutine>
#include <optional>
#include <stop_token>

namespace vorn {

// One suspended sleep of a Clock: wait() until `wake()` is called (result true)
// or until the token is cancelled (result false). Cancellation may come from any thread, so it
// resumes the sleeper through the event loop of the thread that created the awaiter; that also
// keeps the sleeper from running inside whoever called cancel(). Timers and queued calls bound
// to `context()` die with the awaiter, so nothing can resume a sleeper that has moved on.
class SleepAwaiter
{
public:
    explicit SleepAwaiter(CancellationToken cancel)
        : m_cancel(std::move(cancel))
    {
    }
    SleepAwaiter(const SleepAwaiter &) = delete;
    SleepAwaiter &operator=(const SleepAwaiter &) = delete;

    QObject *context() { return &m_context; }

    // Resumes the sleeper with true, on the calling thread, before returning.
    void wake() { resume(true); }
    // Resumes the sleeper with false, as a cancellation would, but on the calling thread before
    // returning; a cancellation still on its way through the event loop then finds nobody.
    void end() { resume(false); }

    // `co_await waiter.wait()`: true when woken, false when cancelled.
    auto wait() { return Awaitable { *this }; }

private:
    struct StopCallback
    {
        SleepAwaiter *awaiter;
        void operator()() const
        {
            QMetaObject::invokeMethod(
                &awaiter->m_context, [a = awaiter] { a->resume(false); }, Qt::QueuedConnection);
        }
    };

    struct Awaitable
    {
        SleepAwaiter &awaiter;
        bool await_ready() const noexcept { return awaiter.m_cancel.isCancelled(); }
        void await_suspend(std::coroutine_handle<> handle) { awaiter.suspend(handle); }
        bool await_resume() const noexcept { return awaiter.m_elapsed; }
    };

    void suspend(std::coroutine_handle<> handle)
    {
        m_handle = handle;
        m_stop.emplace(m_cancel.stopToken(), StopCallback { this });
    }

    void resume(bool elapsed)
    {
        if (!m_handle)
            return;
        m_elapsed = elapsed;
        std::exchange(m_handle, {}).resume();
    }

    CancellationToken m_cancel;
    QObject m_context;
    std::coroutine_handle<> m_handle;
    bool m_elapsed = false;
    // Declared last so that it is destroyed first: its destructor waits for a callback running
    // on another thread, which still posts to m_context.
    std::optional<std::stop_callback<StopCallback>> m_stop;
};

} // namespace vorn
