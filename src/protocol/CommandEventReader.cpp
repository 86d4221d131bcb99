#include "protocol/CommandEventReader.h"

namespace vorn {

void CommandEventReader::feed(QByteArrayView chunk, std::deque<CommandEnvelope> &commands)
{
    m_lines.feed(chunk, [this, &commands](const QString &line) { readLine(line, commands); });
}

void CommandEventReader::finish(std::deque<CommandEnvelope> &commands)
{
    m_lines.finish([this, &commands](const QString &line) { readLine(line, commands); });
}

void CommandEventReader::readLine(QStringView line, std::deque<CommandEnvelope> &commands)
{
    if (line.startsWith(u"event:")) {
        m_eventName = line.sliced(6).trimmed().toString();
    } else if (line.startsWith(u"data:")) {
        const QByteArray bytes = line.sliced(5).trimmed().toUtf8();
        if (!bytes.isEmpty()) {
            m_data += bytes;
            m_nesting.append(bytes);
            m_dataRead = false;
        }
        if (m_data.size() > maxEventDataBytes)
            clearEvent();
    }

    if (!m_dataRead && m_eventName == u"command" && m_nesting.mayBeWhole()) {
        m_dataRead = true;
        auto envelope = CommandEnvelope::parse(m_data);
        if (envelope) {
            commands.push_back(std::move(envelope).value());
            clearEvent();
        }
    }

    if (line.isEmpty())
        clearEvent();
}

void CommandEventReader::clearEvent()
{
    m_eventName.clear();
    m_data.clear();
    m_nesting.clear();
    m_dataRead = false;
}

} // namespace vorn
