#include "protocol/CommandEventReader.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int eventCount = 10'000;
// About what a socket hands over per read.
constexpr qsizetype chunkBytes = 16 * 1024;

// A body of `eventCount` command events in the server's usual shape, with a keep-alive comment
// now and then and CRLF breaks on every other event.
QByteArray eventBody()
{
    QByteArray body;
    for (int i = 0; i < eventCount; ++i) {
        const QByteArray id = QByteArray::number(i);
        const QByteArray breakBytes = i % 2 ? "\r\n" : "\n";
        if (i % 50 == 0)
            body += ": keep-alive" + breakBytes;
        body += "event: command" + breakBytes;
        body += R"(data: {"v":1,"type":"command","id":"cmd-)" + id
            + R"(","module":"chime","action":"play","args":{"sound":"ding","volume":0.8,"repeat":false},)"
            + R"("expires_at":"2026-01-05T09:00:30Z"})" + breakBytes;
        body += breakBytes;
    }
    return body;
}

void readCommandEvents(benchmark::State &state)
{
    const QByteArray body = eventBody();
    for (auto _ : state) {
        vorn::CommandEventReader reader;
        std::deque<vorn::CommandEnvelope> commands;
        for (qsizetype offset = 0; offset < body.size(); offset += chunkBytes)
            reader.feed(
                QByteArrayView(body).sliced(offset, std::min(chunkBytes, body.size() - offset)), commands);
        reader.finish(commands);
        if (commands.size() != std::size_t(eventCount))
            state.SkipWithError("not every event became a command");
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands/s"]
        = benchmark::Counter(double(eventCount), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

} // namespace

BENCHMARK(readCommandEvents)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
