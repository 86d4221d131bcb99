// Reading and writing a 1 MiB document through JSONValue, in bytes per second.

#include "protocol/JSONValue.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr std::size_t documentSize = 1 << 20;

// A document shaped like a board's rows: an array of small records with texts (some escaped,
// some not ASCII), whole and fractional numbers, booleans, nulls and nested members.
const QByteArray &document()
{
    // Built on the first call and kept, so both benchmarks work on the same bytes and the building
    // stays outside their timed loops.
    static const QByteArray text = [] {
        std::string out = "{\"rows\":[";
        // Stops at the first row that brings the text to 1,048,574 bytes or more; the two closing
        // characters then make it at least 1 MiB. The last row may overshoot, so readDocument
        // counts the real size.
        for (int i = 0; out.size() < documentSize - 2; ++i) {
            if (i > 0)
                out += ',';
            const std::string n = std::to_string(i);
            // The literal is split after \xBC because a hex escape takes in each hex digit that
            // follows, and the "c" of "che" is one.
            out += "{\"id\":\"row-" + n + "\",\"title\":\"Stand-up \\\"" + n
                + "\\\" in the k\xC3\xBC"
                  "che\",\"value\":"
                + std::to_string(i * 0.37) + ",\"count\":" + n + ",\"done\":" + (i % 3 ? "true" : "false")
                + ",\"note\":null,\"tags\":[\"home\",\"week-" + std::to_string(i % 52)
                + "\"],\"at\":{\"day\":\"2024-03-07\",\"minutes\":" + std::to_string(i % 1440) + "}}";
        }
        out += "]}";
        return QByteArray(out.data(), qsizetype(out.size()));
    }();
    return text;
}

void setBytesPerSecond(benchmark::State &state, std::size_t bytesPerIteration)
{
    // kIsRate divides the counter by the measured time, so it needs the bytes of all iterations
    // together, not of one.
    state.counters["bytes"] = benchmark::Counter(
        double(bytesPerIteration) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void readDocument(benchmark::State &state)
{
    const QByteArray &text = document();
    for (auto _ : state) {
        auto value = vorn::JSONValue::parse(text);
        if (!value.ok()) {
            state.SkipWithError("the document does not read");
            return;
        }
        benchmark::DoNotOptimize(value);
    }
    setBytesPerSecond(state, std::size_t(text.size()));
}

void writeDocument(benchmark::State &state)
{
    // Parsed before the loop so that only serializing is timed.
    const vorn::JSONValue value = vorn::JSONValue::parse(document()).value();
    std::size_t written = 0;
    for (auto _ : state) {
        auto text = value.serialize();
        written = std::size_t(text.value().size());
        benchmark::DoNotOptimize(text);
    }
    setBytesPerSecond(state, written);
}

} // namespace

BENCHMARK(readDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(writeDocument)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
