#include "protocol/Clock.h"

#include "protocol/SleepAwaiter.h"

#include <QTimer>

namespace vorn {

namespace {

class SystemClock final : public Clock
{
public:
    std::chrono::nanoseconds monotonicNow() const override
    {
        return std::chrono::steady_clock::now().time_since_epoch();
    }

    QDateTime wallNow() const override { return QDateTime::currentDateTimeUtc(); }

    QCoro::Task<bool> sleep(std::chrono::nanoseconds duration, CancellationToken cancel) override
    {
        if (cancel.isCancelled())
            co_return false;
        if (duration <= std::chrono::nanoseconds::zero())
            co_return true;
        const auto now = monotonicNow();
        const auto deadline = duration < std::chrono::nanoseconds::max() - now
            ? now + duration
            : std::chrono::nanoseconds::max();
        // A QTimer takes an int of milliseconds, so long sleeps wait in slices; the loop also
        // covers a timer that fires a little before the deadline, since a delay must never end early.
        constexpr auto slice = std::chrono::milliseconds(std::chrono::hours(24));
        for (auto remaining = duration; remaining > std::chrono::nanoseconds::zero();
             remaining = deadline - monotonicNow()) {
            SleepAwaiter waiter(cancel);
            const auto interval = std::min(std::chrono::ceil<std::chrono::milliseconds>(remaining), slice);
            QTimer::singleShot(interval, Qt::PreciseTimer, waiter.context(), [&waiter] { waiter.wake(); });
            if (!co_await waiter.wait())
                co_return false;
        }
        co_return true;
    }
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

} // namespace vorn
