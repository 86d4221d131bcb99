/*
 * Runs a player as a child process in a folder of its own and watches its memory. Starting it
 * writes its settings, points its XDG folders there and launches it. From then on its stderr is
 * copied to a log as it arrives, and the newest memory report in it is kept. A memory query joins
 * that report with the kernel's figures for the process.
 */
#include "PlayerProcess.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSettings>
#include <csignal>
#include <unistd.h>

namespace vorn::bench {

namespace {

const QByteArray reportPrefix = "vorn.memory: ";

// A "Name:   1234 kB" line of /proc/<pid>/status, in MB.
double statusMegabytes(const QByteArray &status, const QByteArray &name)
{
    // "VmRSS:   204800 kB" gives 204800 / 1024 = 200. A name without a line gives 0.
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(QByteArray(name + ':')))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

} // namespace

PlayerProcess::PlayerProcess(QString program, QString folder, QStringList environment)
    : m_program(std::move(program))
    , m_folder(std::move(folder))
    , m_environment(std::move(environment))
{
}

PlayerProcess::~PlayerProcess()
{
    // Without a process the id is 0, and a kill of group 0 would signal the caller's own group.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The whole group: a player under a tool is the tool's child.
    const pid_t group = pid_t(m_process.processId());
    ::kill(-group, SIGTERM);
    if (!m_process.waitForFinished(10'000))
        ::kill(-group, SIGKILL);
    m_process.waitForFinished();
}

bool PlayerProcess::start(const QUrl &server)
{
    const QDir folder(m_folder);
    folder.mkpath(QStringLiteral("config/Zorvik"));
    {
        // The block ends before the launch because QSettings writes its file at the latest when
        // destroyed.
        QSettings settings(
            folder.filePath(QStringLiteral("config/Zorvik/Vorn Player.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("preset"), QStringLiteral("appletv"));
        settings.setValue(QStringLiteral("server"), server.toString());
    }
    m_log.setFileName(folder.filePath(QStringLiteral("stderr.log")));
    if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vorn.memory.debug=true"));
    // Inserted last, so these override the variables above. "A=b=c" sets A to "b=c"; an entry
    // without a name or an equals sign is skipped.
    for (const QString &setting : std::as_const(m_environment)) {
        const qsizetype equals = setting.indexOf(u'=');
        if (equals > 0)
            environment.insert(setting.left(equals), setting.mid(equals + 1));
    }
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // A group of its own, which the soak ends as a whole.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    // Connected before the launch so that the first output is read too.
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] { readReport(); });
    // The program may carry arguments, as "tool --flag player" does; quotes keep spaces together.
    QStringList command = QProcess::splitCommand(m_program);
    if (command.isEmpty())
        return false;
    const QString program = command.takeFirst();
    m_process.start(program, command);
    return m_process.waitForStarted();
}

void PlayerProcess::readReport()
{
    const QByteArray bytes = m_process.readAllStandardError();
    m_log.write(bytes);
    m_log.flush();
    // Output arrives in arbitrary pieces, so an unfinished line waits here for its newline: "a=1
    // b" and then "=2" are read as one line.
    m_partialLine += bytes;
    qsizetype end;
    while ((end = m_partialLine.indexOf('\n')) >= 0) {
        const QByteArray line = m_partialLine.left(end);
        m_partialLine.remove(0, end + 1);
        if (!line.startsWith(reportPrefix))
            continue;
        // Each report replaces the last, so no key of an older one lingers.
        m_report.clear();
        for (const QByteArray &pair : line.mid(reportPrefix.size()).split(' ')) {
            const qsizetype equals = pair.indexOf('=');
            if (equals > 0)
                m_report.insert(
                    QString::fromUtf8(pair.left(equals)), QString::fromUtf8(pair.mid(equals + 1)));
        }
    }
}

PlayerMemory PlayerProcess::memory() const
{
    // Once the process has ended, the last report is still returned, with the other figures left
    // at their defaults.
    PlayerMemory memory;
    memory.report = m_report;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!running() || !status.open(QIODevice::ReadOnly))
        return memory;
    const QByteArray text = status.readAll();
    memory.residentMB = statusMegabytes(text, "VmRSS");
    memory.anonymousMB = statusMegabytes(text, "RssAnon");
    memory.filesMB = statusMegabytes(text, "RssFile");
    memory.peakMB = statusMegabytes(text, "VmHWM");
    return memory;
}

} // namespace vorn::bench
