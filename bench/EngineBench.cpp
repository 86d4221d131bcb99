// Costs of the board data engine on the paths a drawing takes many times: rendering a cached
// template, running a query over a large board, and aggregating its rows.

#include "definitions/DefModel.h"
#include "engine/DefQueryContext.h"
#include "engine/Mustache.h"

#include <QLocale>
#include <QTimeZone>
#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

constexpr int rowCount = 10000;

JSONValue parsed(const char *source)
{
    return *JSONValue::parse(QByteArray(source));
}

DefQueryContext boardOf(int count)
{
    DefQueryContext q;
    q.model.records = DefRecords {};
    q.format = DefFormat(QStringLiteral("en_US"), QTimeZone("America/New_York"));
    q.asOf = QDateTime::fromString(QStringLiteral("2025-03-12T16:00:00Z"), Qt::ISODate);
    const QStringList teams { QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("green"),
        QStringLiteral("gold"), QStringLiteral("grey") };
    q.records.reserve(count);
    for (int i = 0; i < count; ++i) {
        DefRow row;
        row.id = QString::number(i);
        row.index = i;
        row.at = q.asOf.addSecs(-qint64(i) * 97);
        row.values[QStringLiteral("n")] = JSONValue(double((i * 7919) % 1000));
        row.values[QStringLiteral("team")] = JSONValue(teams[i % teams.size()]);
        row.values[QStringLiteral("title")] = JSONValue(QStringLiteral("Item %1").arg((i * 104729) % count));
        row.values[QStringLiteral("done")] = JSONValue(i % 3 == 0);
        q.records.push_back(std::move(row));
    }
    return q;
}

void templateRenderCacheHit(benchmark::State &state)
{
    QString source;
    for (int i = 0; i < 20; ++i)
        source += QStringLiteral("label %1: {{ value%1 }} · ").arg(i);
    Mustache::tokens(source); // warm the cache
    const auto variable = [](const QString &name) { return name; };
    const auto test = [](const QString &) { return true; };
    for (auto _ : state) {
        const Mustache::Parsed tokens = Mustache::tokens(source);
        benchmark::DoNotOptimize(Mustache::render(*tokens, variable, test));
    }
}
BENCHMARK(templateRenderCacheHit);

void queryFilterSortLimit(benchmark::State &state)
{
    const DefQueryContext q = boardOf(rowCount);
    const JSONValue query = parsed(R"({"transform": [{"filter": {"field": "n", "gte": 100}},
        {"sort": [{"field": "title", "order": "descending"}]}], "x-limit": 50})");
    for (auto _ : state)
        benchmark::DoNotOptimize(q.runQuery(query));
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(queryFilterSortLimit)->Unit(benchmark::kMillisecond);

void queryDefaultSortByTime(benchmark::State &state)
{
    const DefQueryContext q = boardOf(rowCount);
    const JSONValue query = parsed(R"({"x-limit": 50})");
    for (auto _ : state)
        benchmark::DoNotOptimize(q.runQuery(query));
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(queryDefaultSortByTime)->Unit(benchmark::kMillisecond);

void aggregateMean(benchmark::State &state)
{
    const DefQueryContext q = boardOf(rowCount);
    const QString op = QStringLiteral("mean");
    const std::optional<QString> field = QStringLiteral("n");
    for (auto _ : state)
        benchmark::DoNotOptimize(DefQueryContext::aggregate(q.records, op, field));
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(aggregateMean)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
