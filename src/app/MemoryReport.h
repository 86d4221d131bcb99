#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace vorn {

// The running player's memory on stderr once a minute, for soaks that watch it from outside:
// QT_LOGGING_RULES="vorn.memory.debug=true" switches it on. A line of "name=value" pairs: malloc's
// bytes in use, the bytes it holds from the system and its arenas, and what the kept shaped
// texts, the kept pictures and the decoded remote images hold.
class MemoryReport : public QObject
{
    Q_OBJECT

public:
    // Starts reporting when the category is on; otherwise does nothing.
    explicit MemoryReport(QObject *parent = nullptr);

    // The figures now, as one line.
    static QString figures();

private:
    QTimer m_timer;
    int m_minute = 0;
};

} // namespace vorn
