#pragma once

// Before the standard headers: moc, reading this header for a class that uses it, cannot parse
// <coroutine> without what Qt's global header sets up.
#include <QtGlobal>

#include <coroutine>
#include <memory>
#include <optional>

namespace vorn {

// A one-shot resumption handle: one task awaits it, and the first value it is given resumes
// that task with the value. Copies share one state.
template <typename T> class OneShot
{
public:
    OneShot()
        : m_state(std::make_shared<State>())
    {
    }

    // Hands the value to the waiting task and resumes it at once. Only the first call counts.
    void resume(T value) const
    {
        if (m_state->value)
            return;
        m_state->value = std::move(value);
        if (auto waiter = std::exchange(m_state->waiter, {}))
            waiter.resume();
    }

    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { m_state->waiter = waiter; }
    T await_resume() const { return *m_state->value; }

private:
    struct State
    {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

} // namespace vorn
