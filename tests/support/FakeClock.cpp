#include "FakeClock.h"

#include "protocol/SleepAwaiter.h"

#include <QTimeZone>

namespace vorn {

FakeClock::~FakeClock()
{
    // A sleeper may go to sleep again when ended; it is ended again.
    while (!m_sleepers.empty()) {
        SleepAwaiter *waiter = m_sleepers.begin()->second;
        m_sleepers.erase(m_sleepers.begin());
        waiter->end();
    }
}

QDateTime FakeClock::wallNow() const
{
    static const QDateTime start(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    return start.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(m_now).count());
}

QCoro::Task<bool> FakeClock::sleep(std::chrono::nanoseconds duration, CancellationToken cancel)
{
    if (cancel.isCancelled())
        co_return false;
    if (duration <= std::chrono::nanoseconds::zero())
        co_return true;
    SleepAwaiter waiter(std::move(cancel));
    const auto deadline = duration < std::chrono::nanoseconds::max() - m_now
        ? m_now + duration
        : std::chrono::nanoseconds::max();
    const Key key { deadline, m_nextOrder++ };
    m_sleepers.emplace(key, &waiter);
    const bool elapsed = co_await waiter.wait();
    m_sleepers.erase(key); // still there when cancelled
    co_return elapsed;
}

void FakeClock::advance(std::chrono::nanoseconds duration)
{
    const auto target = m_now + duration;
    while (!m_sleepers.empty() && m_sleepers.begin()->first.first <= target) {
        const auto due = m_sleepers.begin();
        m_now = due->first.first;
        SleepAwaiter *waiter = due->second;
        m_sleepers.erase(due);
        waiter->wake();
    }
    m_now = target;
}

} // namespace vorn
