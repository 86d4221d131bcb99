#pragma once

#include "protocol/CommandEnvelope.h"
#include "protocol/JSONNesting.h"
#include "protocol/LineSplitter.h"
#include "protocol/OversizedEvent.h"
#include "protocol/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <deque>
#include <optional>

namespace vorn {

// Reads the body of the command event stream (server-sent events) into commands. A command is
// delivered as soon as the current event's name is "command" and the data read so far forms one
// complete envelope, whichever of the two lines comes last; an empty line is not needed, but it
// clears the event name and data of a foreign or unreadable event. Data lines are trimmed and
// joined with nothing between them, and an unreadable envelope keeps its data, so the next data
// line may complete it.
class CommandEventReader
{
public:
    // The data of one event is dropped once it grows past this many bytes, and the rest of that
    // event is skipped up to the empty line that ends it, counting its bytes alone: a server that
    // never completes an event cannot exhaust memory. The drop is reported once, at that empty
    // line or at the end of the body, with the event's whole size.
    static constexpr qsizetype maxEventDataBytes = 1024 * 1024;

    // What the body gives: a command, or the note of an event dropped for its size.
    using Item = Result<CommandEnvelope, OversizedEvent>;

    // Appends every command that `chunk` completes, and every event it drops, to `items`.
    void feed(QByteArrayView chunk, std::deque<Item> &items);
    // The body has ended: its last line, when it had no break, is read too, and an event being
    // skipped is reported.
    void finish(std::deque<Item> &items);
    // The body broke off: a last line without a break is not read, but an event being skipped is
    // still reported.
    void breakOff(std::deque<Item> &items);

    // The same for readers that keep the commands alone.
    void feed(QByteArrayView chunk, std::deque<CommandEnvelope> &commands);
    void finish(std::deque<CommandEnvelope> &commands);

    // One line, without its break.
    void readLine(QStringView line, std::deque<Item> &items);

private:
    void skipDroppedEvent(QStringView line, std::deque<Item> &items);
    void reportDroppedEvent(std::deque<Item> &items);
    void clearEvent();

    // Room for a data line that fills the event's data allowance, with some white space around it.
    LineSplitter m_lines { maxEventDataBytes + 1024 };
    QString m_eventName;
    QByteArray m_data;
    // The data is read as an envelope only when its nesting says it may be one whole value, and
    // only once: reading the same data again would fail again, whatever the event's name became.
    // So every byte of it is looked at a bounded number of times, however the lines come.
    JSONNesting m_nesting;
    bool m_dataRead = false;
    // While the rest of a dropped event is skipped: its data bytes so far.
    std::optional<qsizetype> m_droppedBytes;
};

} // namespace vorn
