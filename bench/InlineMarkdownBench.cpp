#include "renderer/text/InlineMarkdown.h"

#include <benchmark/benchmark.h>

namespace {

// Texts that try an autolink or a link destination at every repetition, none of which matches:
// the reading time should grow with the length of the text, not its square.
void readRepeated(benchmark::State &state, const QString &unit)
{
    const QString text = unit.repeated(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(vorn::inlineMarkdown(text));
    state.SetComplexityN(state.range(0));
}

void autolinkOpeners(benchmark::State &state)
{
    readRepeated(state, QStringLiteral("<a:b"));
}

void unfinishedLinkDestinations(benchmark::State &state)
{
    readRepeated(state, QStringLiteral("[a](b"));
}

} // namespace

BENCHMARK(autolinkOpeners)
    ->RangeMultiplier(4)
    ->Range(5'000, 320'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(unfinishedLinkDestinations)
    ->RangeMultiplier(4)
    ->Range(5'000, 320'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
