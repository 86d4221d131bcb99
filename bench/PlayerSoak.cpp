// The whole player's memory over an hour, watched from outside: each build's player program runs
// as the user runs it, against a screen server double of its own on 127.0.0.1 that polls it a
// deck, streams it live sessions of drawings never seen before (ten a second), asks for a look
// every tenth drawing and takes the pictures it uploads, and takes its acknowledgements (see
// LiveSessionServer). All players run at the same time, so one run compares builds. Every minute
// the resident set of each (from /proc) and the player's own memory report (malloc's bytes in
// use, its arenas, the kept texts, pictures and images; a build without the report leaves them
// out) go to <out>/memory.tsv, and every five minutes to stdout. At the end: the resident sets
// side by side, the growth over the last half, and what was sent and answered.
//
// Run it headless, one --player per build, for an hour:
//     scripts/headless build/release/bench/PlayerSoak --minutes 60 --out /tmp/soak
//         --player new=build/release/src/app/vorn-player --player old=/tmp/old/src/app/vorn-player
// (one line).
// --env NAME:VARIABLE=VALUE sets a variable for one player (GLIBC_TUNABLES, for instance).

#include "LiveSessionServer.h"
#include "PlayerProcess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

using namespace vorn::bench;

namespace {

// The screen of the "appletv" preset the players show.
constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
// How long after the players' minutes the soak's minutes end.
constexpr int reportLagMs = 5'000;
// How long the end waits for the last answers.
constexpr int lastAnswersWaitMs = 60'000;

const QStringList reportFields = { QStringLiteral("in_use_MB"), QStringLiteral("free_MB"),
    QStringLiteral("mapped_MB"), QStringLiteral("arenas"), QStringLiteral("kept_texts_MB"),
    QStringLiteral("kept_texts"), QStringLiteral("kept_pictures_MB"), QStringLiteral("kept_pictures"),
    QStringLiteral("images_MB"), QStringLiteral("images") };

struct Soaked
{
    QString name;
    std::unique_ptr<LiveSessionServer> server;
    std::unique_ptr<PlayerProcess> player;
    // The resident set at each minute, from minute 1.
    std::vector<double> resident;
};

QString megabytes(double value)
{
    return QString::number(value, 'f', 1);
}

// The least-squares slope of the resident set over minutes [from, to], in MB a minute.
double slope(const std::vector<double> &resident, int from, int to)
{
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int minute = from; minute <= to && minute <= int(resident.size()); ++minute) {
        const double y = resident[size_t(minute - 1)];
        n += 1;
        sx += minute;
        sy += y;
        sxx += double(minute) * minute;
        sxy += minute * y;
    }
    const double d = n * sxx - sx * sx;
    return d > 0 ? (n * sxy - sx * sy) / d : 0;
}

QString tallyText(const SoakTally &t)
{
    return QStringLiteral("drawings %1 sent, %2 answered; looks %3 sent, %4 answered, %5 pictures; other "
                          "commands %6 sent, %7 answered; %8 failed; %9 sessions, %10 deck calls, %11 deck "
                          "changes, %12 streams")
        .arg(t.drawingsSent)
        .arg(t.drawingsDone)
        .arg(t.looksSent)
        .arg(t.looksDone)
        .arg(t.pictures)
        .arg(t.othersSent)
        .arg(t.othersDone)
        .arg(t.failed)
        .arg(t.sessions)
        .arg(t.deckCalls)
        .arg(t.deckChanges)
        .arg(t.streamsOpened);
}

} // namespace

int main(int argc, char **argv)
{
    // A picture decoder for the looks' pictures; no window.
    QGuiApplication application(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({ QStringLiteral("player"), QStringLiteral("A player to soak, as name=program."),
        QStringLiteral("name=program") });
    options.addOption({ QStringLiteral("env"), QStringLiteral("A variable for one player's process."),
        QStringLiteral("name:VARIABLE=value") });
    options.addOption({ QStringLiteral("minutes"), QStringLiteral("How long to run."),
        QStringLiteral("minutes"), QStringLiteral("60") });
    options.addOption(
        { QStringLiteral("out"), QStringLiteral("Where the logs go."), QStringLiteral("folder") });
    options.process(application);
    const int minutes = options.value(QStringLiteral("minutes")).toInt();
    QTextStream out(stdout);
    if (!options.isSet(QStringLiteral("out")) || !options.isSet(QStringLiteral("player")) || minutes < 1) {
        out << options.helpText();
        return 2;
    }
    const QDir folder(options.value(QStringLiteral("out")));
    folder.mkpath(QStringLiteral("."));

    std::map<QString, QStringList> environments;
    for (const QString &setting : options.values(QStringLiteral("env"))) {
        const qsizetype colon = setting.indexOf(u':');
        environments[setting.left(colon)].append(setting.mid(colon + 1));
    }
    std::vector<Soaked> soaked;
    for (const QString &player : options.values(QStringLiteral("player"))) {
        const qsizetype equals = player.indexOf(u'=');
        Soaked one { player.left(equals), std::make_unique<LiveSessionServer>(screenWidth, screenHeight),
            nullptr, {} };
        one.player = std::make_unique<PlayerProcess>(
            player.mid(equals + 1), folder.filePath(one.name), environments[one.name]);
        if (!one.player->start(one.server->baseUrl())) {
            out << "Could not start " << player << Qt::endl;
            return 1;
        }
        soaked.push_back(std::move(one));
    }

    QFile tsv(folder.filePath(QStringLiteral("memory.tsv")));
    if (!tsv.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream table(&tsv);
    table << "minute\tplayer\tresident_MB\tanonymous_MB\tfiles_MB\tpeak_MB\t" << reportFields.join(u'\t')
          << "\tdrawings_sent\tdrawings_answered\tlooks_sent\tlooks_answered\tpictures\tfailed" << Qt::endl;

    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        for (Soaked &one : soaked)
            one.server->tick();
    });
    int minute = 0;
    QTimer everyMinute;
    QObject::connect(&everyMinute, &QTimer::timeout, [&] {
        ++minute;
        for (Soaked &one : soaked) {
            const PlayerMemory memory = one.player->memory();
            const SoakTally &t = one.server->tally();
            one.resident.push_back(memory.residentMB);
            QStringList report;
            for (const QString &field : reportFields)
                report.append(memory.report.value(field, QStringLiteral("-")));
            table << minute << '\t' << one.name << '\t' << megabytes(memory.residentMB) << '\t'
                  << megabytes(memory.anonymousMB) << '\t' << megabytes(memory.filesMB) << '\t'
                  << megabytes(memory.peakMB) << '\t' << report.join(u'\t') << '\t' << t.drawingsSent << '\t'
                  << t.drawingsDone << '\t' << t.looksSent << '\t' << t.looksDone << '\t' << t.pictures
                  << '\t' << t.failed << Qt::endl;
            if (minute == 1 || minute % 5 == 0 || minute == 39) {
                out << "minute " << minute << ' ' << one.name << ": resident " << megabytes(memory.residentMB)
                    << " MB (anonymous " << megabytes(memory.anonymousMB) << ")";
                for (const QString &field : reportFields)
                    out << ' ' << field << '=' << memory.report.value(field, QStringLiteral("-"));
                out << "; " << t.drawingsSent << " drawings, " << t.looksSent << " looks, " << t.failed
                    << " failed" << Qt::endl;
            }
            if (!one.player->running())
                out << one.name << " is no longer running." << Qt::endl;
        }
        if (minute < minutes)
            return;
        everyMinute.stop();
        for (Soaked &one : soaked)
            one.server->stopSending();
        auto *ending = new QElapsedTimer;
        ending->start();
        auto *waitForAnswers = new QTimer(&application);
        QObject::connect(waitForAnswers, &QTimer::timeout, [&, ending] {
            const bool answered = std::all_of(
                soaked.begin(), soaked.end(), [](const Soaked &one) { return one.server->allAnswered(); });
            if (answered || ending->elapsed() > lastAnswersWaitMs)
                application.quit();
        });
        waitForAnswers->start(1000);
    });
    tick.start(100);
    // A player's own report comes a minute after it started; the minute's line finds it.
    QTimer::singleShot(reportLagMs, [&] { everyMinute.start(60'000); });
    application.exec();

    out << Qt::endl << "Resident set (MB)" << Qt::endl << "minute";
    for (const Soaked &one : soaked)
        out << '\t' << one.name;
    out << Qt::endl;
    std::vector<int> marks { 1 };
    for (int mark = 5; mark <= minutes; mark += 5) {
        if (marks.back() < 39 && mark > 39 && minutes >= 39)
            marks.push_back(39);
        marks.push_back(mark);
    }
    for (const int mark : marks) {
        out << mark;
        for (const Soaked &one : soaked)
            out << '\t'
                << (mark <= int(one.resident.size()) ? megabytes(one.resident[size_t(mark - 1)])
                                                     : QStringLiteral("-"));
        out << Qt::endl;
    }
    const int half = std::max(1, minutes / 2);
    for (const Soaked &one : soaked) {
        out << one.name << ": over minutes " << half << " to " << minutes << " the resident set grew "
            << QString::number(slope(one.resident, half, minutes), 'f', 2) << " MB a minute (least squares)"
            << Qt::endl
            << "  " << tallyText(one.server->tally()) << Qt::endl;
        for (const QString &failure : one.server->failures())
            out << "  failed: " << failure << Qt::endl;
    }
    return 0;
}
