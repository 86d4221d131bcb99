#pragma once

#include <QVariantList>
#include <coroutine>
#include <memory>
#include <optional>

namespace vorn {

// A one-shot wait for the page's answer to a request of the player: the request awaits it, and
// the first settle() resumes the request with the answer (none when there is none). Copies share
// one state.
class PendingAnswer
{
public:
    using Answer = std::optional<QVariantList>;

    PendingAnswer()
        : m_state(std::make_shared<State>())
    {
    }

    void settle(Answer answer) const
    {
        if (m_state->answer)
            return;
        m_state->answer = std::move(answer);
        if (auto waiter = std::exchange(m_state->waiter, {}))
            waiter.resume();
    }

    bool await_ready() const noexcept { return m_state->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { m_state->waiter = waiter; }
    Answer await_resume() const { return **m_state->answer; }

private:
    struct State
    {
        std::optional<Answer> answer;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

} // namespace vorn
