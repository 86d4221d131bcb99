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

// `unit` repeated to a text of `state.range(0)` characters, every repetition styled: a text of
// many short segments. 256k characters should take at most five times 64k, and 1M at most five
// times 256k.
void readStyledUnits(benchmark::State &state, QStringView unit)
{
    const qsizetype length = state.range(0);
    const QString text = unit.toString().repeated(length / unit.size() + 1).left(length);
    for (auto _ : state)
        benchmark::DoNotOptimize(vorn::inlineMarkdown(text));
    state.SetComplexityN(length);
}

void strongWords(benchmark::State &state)
{
    readStyledUnits(state, u"**x** ");
}

void codeSpans(benchmark::State &state)
{
    readStyledUnits(state, u"`c`");
}

void codeSpansAmongSpaces(benchmark::State &state)
{
    readStyledUnits(state, u"`c` ");
}

void strongHebrewLettersAmongSpaces(benchmark::State &state)
{
    readStyledUnits(state, u"**\u05D0**   ");
}

void links(benchmark::State &state)
{
    readStyledUnits(state, u"[l](u) ");
}

void styledRange(benchmark::internal::Benchmark *benchmark)
{
    benchmark->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);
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
BENCHMARK(strongWords)->Apply(styledRange);
BENCHMARK(codeSpans)->Apply(styledRange);
BENCHMARK(codeSpansAmongSpaces)->Apply(styledRange);
BENCHMARK(strongHebrewLettersAmongSpaces)->Apply(styledRange);
BENCHMARK(links)->Apply(styledRange);

BENCHMARK_MAIN();
