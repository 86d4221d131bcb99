// An hour of a native screen that a live session draws on: tells a leak from the caches filling
// up. The player's own native screen runs off screen in this process against a scripted screen
// server, with an assigned native deck of cards. Ten times a second a live drawing of texts never
// seen before reaches the screen as its command stream hands it on, and every tenth drawing a
// "live.look" takes its picture and uploads it. Each deck call, every 30 s, ends the session (the
// deck has no live part): the card player then shows the deck and turns its cards, until a new
// session starts 5 s later. Every minute a line goes to the log: the resident set and its peak,
// malloc's bytes in use, and what the kept shaped texts weigh.
//
// Run it headless, with FONTCONFIG_FILE naming a config that lists the fonts it may use:
//     scripts/headless build/release/bench/LiveSoak --minutes 60 --log soak.log
//
// The drawings are those of LiveDrawings.h.
//
// Measured in Release with DejaVu alone, 28,750 drawings in the hour, with 64 MiB of kept texts:
// the resident set stood at 192 MB after 10 minutes, 195 after 20, 200 after 30, 202 after 40, 203
// after 50 and 202 after 60, while malloc's bytes in use stayed at 71 to 75 MB and the kept texts
// weighed 62.5 to 64 MiB (2,780 to 2,890 of them) from the first minute on. With 32 MiB, the same
// hour stood at 159, 164, 168, 168, 168 and 172 MB, with 39 to 43 MB in use. While a kept text
// kept the weight it had when first shaped, the hour stood at 189, 192, 192, 195 and 199 MB, with
// 68 to 72 MB in use: 2,680 to 2,780 texts were kept, which held about 60 MB for their 32.

#include "LiveDrawings.h"
#include "ProcessMemory.h"
#include "TestScreenServer.h"
#include "app/LiveCanvasPicture.h"
#include "app/NativeScreenView.h"
#include "player/PlayerModel.h"
#include "player/SoundPlayer.h"
#include "protocol/Clock.h"
#include "protocol/CommandEnvelope.h"
#include "protocol/MemoryCookieStore.h"
#include "renderer/host/RenderHost.h"
#include "renderer/text/TextMetricsCache.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

using namespace vorn;
using namespace vorn::bench;

namespace {

// Three cards of a few texts each, two seconds apiece.
const QByteArray deck = R"({"state": "assigned", "form": "native", "version": "1",
    "board": {"id": "b", "name": "Pantry"}, "definition": {"data": {}},
    "templates": {"default": {"type": "VStack", "alignment": "leading", "spacing": 8, "children": [
        {"type": "Text", "text": "{{title}}", "font": "largeTitle"},
        {"type": "Text", "text": "{{note}}"}]}},
    "cards": [
        {"id": "a", "seconds": 2, "template": "default", "values": {"title": "Flour", "note": "Two bags left, one open since Monday."}},
        {"id": "b", "seconds": 2, "template": "default", "values": {"title": "Rice", "note": "Half a jar of basmati and a sack of short grain."}},
        {"id": "c", "seconds": 2, "template": "default", "values": {"title": "Oil", "note": "Olive oil for a week; sunflower oil ran out."}}]})";

class NoSounds : public SoundPlayer
{
public:
    void play(const QString &) override { }
};

// A live command as the command stream reads it.
CommandEnvelope command(const QString &id, const char *action, const QJsonObject &args = {})
{
    const QJsonObject envelope { { QStringLiteral("v"), 1 },
        { QStringLiteral("type"), QStringLiteral("command") }, { QStringLiteral("id"), id },
        { QStringLiteral("module"), QStringLiteral("live") },
        { QStringLiteral("action"), QString::fromUtf8(action) }, { QStringLiteral("args"), args } };
    return CommandEnvelope::parse(QJsonDocument(envelope).toJson(QJsonDocument::Compact)).value();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({ QStringLiteral("minutes"), QStringLiteral("How long to run."),
        QStringLiteral("minutes"), QStringLiteral("60") });
    options.addOption({ QStringLiteral("log"), QStringLiteral("Where the minutes' lines go (else stdout)."),
        QStringLiteral("file") });
    options.process(app);
    const int minutes = options.value(QStringLiteral("minutes")).toInt();
    QFile log;
    if (options.isSet(QStringLiteral("log"))) {
        log.setFileName(options.value(QStringLiteral("log")));
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return 1;
    } else if (!log.open(stdout, QIODevice::WriteOnly | QIODevice::Text)) {
        return 1;
    }

    TestScreenServer server;
    server.setDefaultAnswer(
        "GET", "/screen", { 200, { { "Set-Cookie", "vorn_screen=c00kie; Path=/" } }, {} });
    server.setDefaultAnswer("GET", "/screen/deck", { 200, { { "Content-Type", "application/json" } }, deck });
    server.setDefaultAnswer("GET", "/screen/events", { 500, {}, {} });
    for (const char *path : { "/screen/ack", "/screen/action", "/screen/capture" })
        server.setDefaultAnswer("POST", path, { 200, {}, {} });

    QTemporaryDir directory;
    QSettings settings(directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    MemoryCookieStore cookies;
    NoSounds sounds;
    LiveCanvasPicture pictures;
    PlayerModel model(settings, cookies, Clock::system(), sounds, pictures);
    model.setServer(server.baseUrl());
    model.setSelectedID(QStringLiteral("appletv"));
    NativeScreenView view(model, model.preset());
    view.setScale(0.5);
    view.resize(960, 540);
    view.show();
    NativeScreen &screen = view.screen();

    int drawings = 0;
    int looks = 0;
    int sessions = 0;
    QElapsedTimer sinceLive;
    sinceLive.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!screen.state().live) {
            if (sinceLive.elapsed() < 5000)
                return;
            ++sessions;
            screen.handle(command(QStringLiteral("start") + QString::number(sessions), "start",
                              { { QStringLiteral("session"), QString::number(sessions) },
                                  { QStringLiteral("by"), QStringLiteral("Kitchen") } }),
                QStringLiteral("stream"));
            return;
        }
        sinceLive.restart();
        ++drawings;
        const QJsonObject args { { QStringLiteral("tree"), liveDrawing(drawings) },
            { QStringLiteral("definition"), liveDefinition() } };
        screen.handle(command(QStringLiteral("render") + QString::number(drawings), "render", args),
            QStringLiteral("stream"));
        if (drawings % 10 == 0) {
            ++looks;
            screen.handle(
                command(QStringLiteral("look") + QString::number(looks), "look"), QStringLiteral("stream"));
        }
    });

    QTextStream out(&log);
    out << "minute\tresident_MB\tpeak_MB\theap_MB\tkept_texts_MB\tkept_"
           "texts\tdrawings\tlooks\tsessions\tlayouts\n";
    int minute = 0;
    QTimer everyMinute;
    QObject::connect(&everyMinute, &QTimer::timeout, [&] {
        ++minute;
        // The server records every request; an hour's pictures would fill the process.
        server.forgetRequests();
        out << minute << '\t' << qRound(residentMegabytes()) << '\t' << qRound(peakResidentMegabytes())
            << '\t' << qRound(double(heapBytes()) / (1 << 20)) << '\t'
            << QString::number(double(TextMetricsCache::process().bytes()) / (1 << 20), 'f', 1) << '\t'
            << TextMetricsCache::process().size() << '\t' << drawings << '\t' << looks << '\t' << sessions
            << '\t' << view.host().layoutCount() << Qt::endl;
        if (minute >= minutes)
            app.quit();
    });
    tick.start(100);
    everyMinute.start(60'000);
    return app.exec();
}
