// The road of one command on loopback: from the server writing a command event on the open
// event stream to the server receiving the command's acknowledgement. Runs the real native
// screen (stream loop, command task, reception under the policy done, acknowledgement) against
// the test screen server and reports the 50th and 99th percentile over 1,000 commands.

#include "FakeClock.h"
#include "TestScreenServer.h"
#include "player/LivePicture.h"
#include "player/NativeScreen.h"
#include "player/PlayerModel.h"
#include "player/SoundPlayer.h"
#include "protocol/MemoryCookieStore.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace vorn;
using namespace std::chrono_literals;

namespace {

class SilentSounds : public SoundPlayer
{
public:
    void play(const QString &) override { }
};

class NoPicture : public LivePicture
{
public:
    std::optional<QByteArray> jpeg(const std::optional<LiveDrawing> &, const QString &, QSize) override
    {
        return std::nullopt;
    }
};

// Runs the event loop until `done` holds; spins rather than sleeps, so that the wait adds no
// granularity of its own to the measured time.
template <typename Condition> bool spinUntil(Condition done, std::chrono::seconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

void commandRoad(benchmark::State &state)
{
    constexpr int commands = 1000;
    QTemporaryDir directory;
    QSettings settings(directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    FakeClock clock;
    MemoryCookieStore cookies;
    SilentSounds sounds;
    NoPicture pictures;
    TestScreenServer server;
    server.setDefaultAnswer("GET", "/screen", { 200, { { "Set-Cookie", "vorn_screen=bench" } }, {} });
    server.setDefaultAnswer("GET", "/screen/deck", { 200, {}, R"({"state":"assigned"})" });
    server.setDefaultAnswer("POST", "/screen/ack", { 200, {}, {} });
    const auto stream = server.enqueueEventStream("GET", "/screen/events");

    PlayerModel model(settings, cookies, clock, sounds, pictures);
    model.setServer(server.baseUrl());
    model.setSelectedID(QStringLiteral("appletv"));
    NativeScreen screen(model, model.preset());
    screen.start();
    if (!spinUntil([&] { return screen.state().deck.has_value(); })) {
        state.SkipWithError("no deck");
        return;
    }
    clock.advance(3s); // the stream loop looks every 3 s
    if (!spinUntil([&] { return model.streamLive(); })) {
        state.SkipWithError("no stream");
        return;
    }

    std::vector<double> micros;
    micros.reserve(commands);
    int sent = 0;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < commands; ++i, ++sent) {
            const int before = server.requestCount();
            const QByteArray event = "event: command\ndata: {\"v\":1,\"type\":\"command\",\"id\":\"c"
                + QByteArray::number(sent) + "\",\"module\":\"chime\",\"action\":\"play\",\"args\":{}}\n\n";
            const auto start = std::chrono::steady_clock::now();
            stream->send(event);
            if (!spinUntil([&] { return server.requestCount() > before; })) {
                state.SkipWithError("no acknowledgement");
                return;
            }
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["commands"] = double(micros.size());
}

BENCHMARK(commandRoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
