#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace vorn::test {

// Runs what the event loop holds: queued wake-ups of cancelled waits, finished aborted replies,
// objects deleted later.
inline void pumpEvents()
{
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace vorn::test
