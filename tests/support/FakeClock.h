#pragma once

#include "protocol/Clock.h"

#include <cstdint>
#include <map>
#include <utility>

namespace vorn {

class SleepAwaiter;

// A clock for tests: time stands still until advance() moves it. Sleepers are woken in deadline
// order (equal deadlines in the order they went to sleep), each seeing the clock at its own
// deadline, and each runs on until its next wait before the next one is woken. A cancelled
// sleeper ends through the event loop, like on the real clock.
class FakeClock final : public Clock
{
public:
    FakeClock() = default;
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;
    // Ends every sleep still pending with false, as if cancelled, before the clock is gone, so
    // that nothing resumes one into it later. A test's clock often goes before the event loop
    // has delivered the cancellations of the players that slept on it.
    ~FakeClock() override;

    std::chrono::nanoseconds monotonicNow() const override { return m_now; }
    // Starts at 2026-01-05 09:00:00 UTC and moves with monotonicNow().
    QDateTime wallNow() const override;
    QCoro::Task<bool> sleep(std::chrono::nanoseconds duration, CancellationToken cancel) override;

    // Moves time forward by `duration`, waking every sleeper whose deadline it reaches,
    // including those that went to sleep again during this call.
    void advance(std::chrono::nanoseconds duration);
    // Sleepers not yet woken (a cancelled one counts until its wake-up has been delivered).
    int sleeperCount() const { return int(m_sleepers.size()); }

private:
    using Key = std::pair<std::chrono::nanoseconds, std::uint64_t>;

    std::chrono::nanoseconds m_now { 0 };
    std::uint64_t m_nextOrder = 0;
    std::map<Key, SleepAwaiter *> m_sleepers;
};

} // namespace vorn
