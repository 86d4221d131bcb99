#pragma once

#include "protocol/CancellationToken.h"

#include <QDateTime>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace vorn {

// Time as the player's loops see it: a monotonic clock for waits and durations, the wall clock
// for what is shown, and sleeping that a cancellation token ends early. Tests substitute a
// FakeClock so that waits of seconds pass at once and in a known order.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual std::chrono::nanoseconds monotonicNow() const = 0;
    virtual QDateTime wallNow() const = 0;

    // Completes with true once `duration` has passed, or with false when `cancel` is cancelled
    // first (a token cancelled before the call ends it without waiting). A duration of zero or
    // less completes at once with true.
    virtual QCoro::Task<bool> sleep(std::chrono::nanoseconds duration, CancellationToken cancel) = 0;

    // The process's real clock: steady-clock time and QTimer-based sleeping on the caller's
    // thread, which needs a running event loop.
    static Clock &system();
};

} // namespace vorn
