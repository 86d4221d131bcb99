#pragma once

#include <QString>

namespace vorn {

// An event of the command event stream that was dropped unread because its data grew past what
// the reader keeps of one event. A dropped command is never run nor acknowledged, so the one
// who drives the screen hears of it through the log.
struct OversizedEvent
{
    // The event's data bytes when it was dropped, those of the line that passed the limit
    // included whole.
    qsizetype bytes = 0;

    // "Dropped an event of 3145728 bytes, over the limit of 1048576."
    QString description() const;
};

} // namespace vorn
