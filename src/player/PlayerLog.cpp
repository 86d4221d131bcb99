/*
 * Keeps the newest lines in front and the last error beside them; the two are separate state, so a
 * caller that wants a failed line to count as the error sets both.
 */
#include "player/PlayerLog.h"

#include "player/Logging.h"
#include "protocol/Clock.h"

namespace vorn {

PlayerLog::PlayerLog(Clock &clock)
    : m_clock(clock)
{
}

bool PlayerLog::setLastError(const std::optional<QString> &error)
{
    if (m_lastError == error)
        return false;
    m_lastError = error;
    return true;
}

void PlayerLog::add(const QString &text, bool failed)
{
    qCDebug(lcPlayer).noquote() << (failed ? "failed:" : "") << text;
    m_entries.prepend(LogEntry { QUuid::createUuid(), m_clock.wallNow(), text, failed });
    if (m_entries.size() > maxEntries)
        m_entries.resize(maxEntries);
}

} // namespace vorn
