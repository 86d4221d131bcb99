#pragma once

#include "player/LogEntry.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class Clock;

// The player's log: the newest lines first, at most maxEntries of them, and the last error.
class PlayerLog
{
public:
    static constexpr int maxEntries = 200;

    // `clock` stamps the lines and must outlive the log.
    explicit PlayerLog(Clock &clock);

    const QList<LogEntry> &entries() const { return m_entries; }
    std::optional<QString> lastError() const { return m_lastError; }
    // Gives whether the last error changed.
    bool setLastError(const std::optional<QString> &error);
    // Adds a line at the front, dropping the oldest beyond the limit; leaves the last error alone.
    void add(const QString &text, bool failed);

private:
    Clock &m_clock;
    QList<LogEntry> m_entries;
    std::optional<QString> m_lastError;
};

} // namespace vorn
