// Costs of the board data engine on the paths a drawing takes many times: rendering a cached
// template, running a query over a large board, and aggregating its rows.

#include "BoardRows.h"
#include "engine/Mustache.h"

#include <benchmark/benchmark.h>

using namespace vorn;
using namespace vorn::bench;

namespace {

JSONValue parsed(const char *source)
{
    return *JSONValue::parse(QByteArray(source));
}

// Twenty variables in two sections, one shown and one inverted, as bench/mustache-render.js
// renders the same template with mustache.js.
QString benchTemplate()
{
    QString source = QStringLiteral("{{#shown}}");
    for (int i = 0; i < 20; ++i) {
        if (i == 10)
            source += QStringLiteral("{{/shown}}{{^hidden}}");
        source += QStringLiteral("label %1: {{ value%1 }} · ").arg(i);
    }
    return source + QStringLiteral("{{/hidden}}");
}

void templateRenderCacheHit(benchmark::State &state)
{
    const QString source = benchTemplate();
    Mustache::tokens(source); // warm the cache
    const auto variable = [](const QString &name) { return name; };
    const auto test = [](const QString &name) { return name == u"shown"; };
    for (auto _ : state) {
        const Mustache::Parsed tokens = Mustache::tokens(source);
        benchmark::DoNotOptimize(Mustache::render(*tokens, variable, test));
    }
}
BENCHMARK(templateRenderCacheHit);

void queryFilterSortLimit(benchmark::State &state)
{
    const DefQueryContext q = boardOf(boardRowCount);
    const JSONValue query = parsed(filterSortLimitQuery);
    for (auto _ : state)
        benchmark::DoNotOptimize(q.runQuery(query));
    state.SetItemsProcessed(state.iterations() * boardRowCount);
}
BENCHMARK(queryFilterSortLimit)->Unit(benchmark::kMillisecond);

void queryDefaultSortByTime(benchmark::State &state)
{
    const DefQueryContext q = boardOf(boardRowCount);
    const JSONValue query = parsed(newestFirstQuery);
    for (auto _ : state)
        benchmark::DoNotOptimize(q.runQuery(query));
    state.SetItemsProcessed(state.iterations() * boardRowCount);
}
BENCHMARK(queryDefaultSortByTime)->Unit(benchmark::kMillisecond);

void aggregateMean(benchmark::State &state)
{
    const DefQueryContext q = boardOf(boardRowCount);
    const QString op = QStringLiteral("mean");
    const std::optional<QString> field = QStringLiteral("n");
    for (auto _ : state)
        benchmark::DoNotOptimize(DefQueryContext::aggregate(q.records, op, field));
    state.SetItemsProcessed(state.iterations() * boardRowCount);
}
BENCHMARK(aggregateMean)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
