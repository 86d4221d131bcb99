#pragma once

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vorn::bench {

// The memory of a running player: the resident set as the kernel counts it, and the last line of
// the player's own memory report (names and values; empty for a build without one).
struct PlayerMemory
{
    double residentMB = 0;
    double anonymousMB = 0;
    double filesMB = 0;
    double peakMB = 0;
    QMap<QString, QString> report;
};

// One player program (a command line: a program under a tool such as heaptrack is measured as the
// tool's process), started with settings of its own (the "appletv" preset and the given
// server) in a folder of its own, so that it shares nothing with the user's player or another
// soaked one but the keychain. Its stderr goes to `<folder>/stderr.log`; its memory report is
// switched on and read from there.
class PlayerProcess
{
public:
    PlayerProcess(QString program, QString folder, QStringList environment);
    ~PlayerProcess();

    // False when the program did not start.
    bool start(const QUrl &server);
    bool running() const { return m_process.state() == QProcess::Running; }
    PlayerMemory memory() const;

private:
    void readReport();

    QString m_program;
    QString m_folder;
    QStringList m_environment;
    QProcess m_process;
    QFile m_log;
    QByteArray m_partialLine;
    QMap<QString, QString> m_report;
};

} // namespace vorn::bench
