/*
 * Collects the name and data of one event line by line and tries to read a command after each
 * line. The state lives in the members, so an event may be spread over several chunks. Once an
 * event is too large, m_droppedBytes is set and lines are only counted until the event ends.
 */
#include "protocol/CommandEventReader.h"

namespace vorn {

void CommandEventReader::feed(QByteArrayView chunk, std::deque<Item> &items)
{
    m_lines.feed(chunk, [this, &items](const QString &line) { readLine(line, items); });
}

void CommandEventReader::finish(std::deque<Item> &items)
{
    m_lines.finish([this, &items](const QString &line) { readLine(line, items); });
    // Comes after the last line is read, so that line's bytes are in the reported size.
    reportDroppedEvent(items);
}

void CommandEventReader::breakOff(std::deque<Item> &items)
{
    reportDroppedEvent(items);
}

namespace {

// Moves the commands out in order and discards the notes of dropped events.
void keepCommands(std::deque<CommandEventReader::Item> &items, std::deque<CommandEnvelope> &commands)
{
    for (CommandEventReader::Item &item : items) {
        if (item.ok())
            commands.push_back(std::move(item).value());
    }
}

} // namespace

void CommandEventReader::feed(QByteArrayView chunk, std::deque<CommandEnvelope> &commands)
{
    std::deque<Item> items;
    feed(chunk, items);
    keepCommands(items, commands);
}

void CommandEventReader::finish(std::deque<CommandEnvelope> &commands)
{
    std::deque<Item> items;
    finish(items);
    keepCommands(items, commands);
}

namespace {

// The bytes a data line adds to its event's data: the line after "data:", trimmed, as UTF-8.
QByteArray dataOf(QStringView line)
{
    // Skips the five characters of "data:"; the line "data:  {} " gives the two bytes "{}".
    return line.sliced(5).trimmed().toUtf8();
}

} // namespace

void CommandEventReader::readLine(QStringView line, std::deque<Item> &items)
{
    if (m_droppedBytes) {
        skipDroppedEvent(line, items);
        return;
    }
    if (line.startsWith(u"event:")) {
        m_eventName = line.sliced(6).trimmed().toString();
    } else if (line.startsWith(u"data:")) {
        const QByteArray bytes = dataOf(line);
        if (!bytes.isEmpty()) {
            m_data += bytes;
            m_nesting.append(bytes);
            // Only new bytes make another read worthwhile; an empty data line leaves the flag as
            // it was.
            m_dataRead = false;
        }
        // Tested before the read below, so an event over the limit is never delivered, even if
        // this line completes it. Exactly 1048576 bytes still pass.
        if (m_data.size() > maxEventDataBytes) {
            // The part of the line that the line splitter already cut off counts too.
            const qsizetype dropped = m_data.size() + m_lines.cutBytes();
            clearEvent();
            m_droppedBytes = dropped;
            return;
        }
    }

    // Runs after name lines too, so data that came before "event: command" is read once the name
    // arrives. Delivery clears the name as well, so the next command needs its own event line.
    if (!m_dataRead && m_eventName == u"command" && m_nesting.mayBeWhole()) {
        m_dataRead = true;
        auto envelope = CommandEnvelope::parse(m_data);
        if (envelope) {
            items.push_back(std::move(envelope).value());
            clearEvent();
        }
    }

    if (line.isEmpty())
        clearEvent();
}

// Counts on from the size at the drop: 1048580 bytes and a further data line of 10 make 1048590.
// Other lines add nothing.
void CommandEventReader::skipDroppedEvent(QStringView line, std::deque<Item> &items)
{
    if (line.isEmpty())
        reportDroppedEvent(items);
    else if (line.startsWith(u"data:"))
        *m_droppedBytes += dataOf(line).size() + m_lines.cutBytes();
}

void CommandEventReader::reportDroppedEvent(std::deque<Item> &items)
{
    if (!m_droppedBytes)
        return;
    items.push_back(Item::failure(OversizedEvent { *m_droppedBytes }));
    // Ends the skipping, so the next line starts a new event and the drop is not reported twice.
    m_droppedBytes.reset();
}

void CommandEventReader::clearEvent()
{
    m_eventName.clear();
    m_data.clear();
    m_nesting.clear();
    m_dataRead = false;
}

} // namespace vorn
