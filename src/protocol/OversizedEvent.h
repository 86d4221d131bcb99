#pragma once

#include <QString>

namespace vorn {

// An event of the command event stream that was dropped unread because its data grew past what
// the reader keeps of one event. A dropped command is never run nor acknowledged, so the one
// who drives the screen hears of it through the log.
struct OversizedEvent
{
    // The event's data bytes: those of every data line it had, those read after it passed the
    // limit and those the line splitter cut off included.
    qsizetype bytes = 0;

    // "Dropped an event of 3145728 bytes, over the limit of 1048576."
    QString description() const;
};

} // namespace vorn
