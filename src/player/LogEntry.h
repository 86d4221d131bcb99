#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace vorn {

// One line of the player's log, the developer's diagnostic channel.
struct LogEntry
{
    QUuid id;
    QDateTime at;
    QString text;
    bool failed = false;

    friend bool operator==(const LogEntry &, const LogEntry &) = default;
};

} // namespace vorn
