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
        m_changed = true;
    } else if (line.startsWith(u"data:")) {
        m_data += line.sliced(5).trimmed().toUtf8();
        m_changed = true;
        if (m_data.size() > maxEventDataBytes)
            clearEvent();
    }

    if (m_changed && m_eventName == u"command" && !m_data.isEmpty()) {
        m_changed = false;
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
    m_changed = false;
}

} // namespace vorn
