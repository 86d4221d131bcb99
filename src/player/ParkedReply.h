#pragma once

#include "protocol/CommandReply.h"

#include <coroutine>
#include <memory>
#include <optional>

namespace vorn {

// A one-shot resumption handle: the reception that parks a command awaits it, and the one
// answer it is given resumes that reception with the reply. Copies share one state.
class ParkedReply
{
public:
    ParkedReply()
        : m_state(std::make_shared<State>())
    {
    }

    // Hands the reply to the waiting reception and resumes it at once. Only the first call counts.
    void resume(CommandReply reply) const
    {
        if (m_state->reply)
            return;
        m_state->reply = std::move(reply);
        if (auto waiter = std::exchange(m_state->waiter, {}))
            waiter.resume();
    }

    bool await_ready() const noexcept { return m_state->reply.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { m_state->waiter = waiter; }
    CommandReply await_resume() const { return *m_state->reply; }

private:
    struct State
    {
        std::optional<CommandReply> reply;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

} // namespace vorn
