#include "protocol/CommandEventReader.h"

#include <benchmark/benchmark.h>
#include <vector>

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

// Feeds `lines` one by one, each with its break, as a server that sends them slowly would.
void feedLines(benchmark::State &state, const std::vector<QByteArray> &lines)
{
    qsizetype bytes = 0;
    for (const QByteArray &line : lines)
        bytes += line.size() + 1;
    for (auto _ : state) {
        vorn::CommandEventReader reader;
        std::deque<vorn::CommandEnvelope> commands;
        for (const QByteArray &line : lines) {
            reader.feed(line, commands);
            reader.feed("\n", commands);
        }
        benchmark::DoNotOptimize(commands);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.SetComplexityN(state.range(0));
}

// One data line just under the data cap that never completes, then `range(0)` event lines that
// name the event again and again: each must cost the same little, whatever data is pending.
void eventLinesAfterLongUnfinishedData(benchmark::State &state)
{
    std::vector<QByteArray> lines { "event: command",
        "data: {\"pad\":\"" + QByteArray(vorn::CommandEventReader::maxEventDataBytes - 100, 'x') };
    lines.insert(lines.end(), std::size_t(state.range(0)), "event: command");
    feedLines(state, lines);
}

// An array that grows by one short data line at a time and never closes: `range(0)` lines.
void manyDataLinesOfAnOpenArray(benchmark::State &state)
{
    std::vector<QByteArray> lines { "event: command", "data: [" };
    lines.insert(lines.end(), std::size_t(state.range(0)), "data: 1,");
    feedLines(state, lines);
}

} // namespace

BENCHMARK(readCommandEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(eventLinesAfterLongUnfinishedData)
    ->RangeMultiplier(4)
    ->Range(2'000, 128'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(manyDataLinesOfAnOpenArray)
    ->RangeMultiplier(4)
    ->Range(4'000, 256'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
