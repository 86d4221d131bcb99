#pragma once

#include <stop_token>

namespace vorn {

// The waiting side of a cancellation: tasks take one as their last parameter and stop waiting
// (sleeps end, requests in flight are aborted) once it is cancelled. Copies share one state.
// QCoro tasks cannot be cancelled from outside, so every wait that must end early takes a token.
class CancellationToken
{
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    explicit CancellationToken(std::stop_token token)
        : m_token(std::move(token))
    {
    }

    bool isCancelled() const { return m_token.stop_requested(); }
    const std::stop_token &stopToken() const { return m_token; }

private:
    std::stop_token m_token;
};

// The owning side: hands out tokens and cancels all of them at once. Cancelling is idempotent
// and may happen from any thread; waits woken by it resume on their own thread's event loop.
class CancellationSource
{
public:
    CancellationToken token() const { return CancellationToken(m_source.get_token()); }
    void cancel() { m_source.request_stop(); }
    bool isCancelled() const { return m_source.stop_requested(); }

private:
    std::stop_source m_source;
};

} // namespace vorn
