// Chart data and preset expansion at the sizes one drawing of a large board reaches.
#include "definitions/DefTheme.h"
#include "engine/DefChartData.h"
#include "engine/DefPresets.h"
#include "engine/DefQueryContext.h"

#include <benchmark/benchmark.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

// Measures how long it takes to turn rows into chart data and to expand presets, without drawing
// anything. The chart benchmark runs one parsed chart over a fixed context and gives it a new memo
// each time, so that no earlier query result is reused. The two preset benchmarks expand the same
// card 200 times, with and without a PresetMemo, and their difference shows what the memo saves.
// All of them build on the same small model of fields.
DefField field(const QString &key, DefFieldType type)
{
    DefField result;
    result.key = key;
    result.title = key;
    result.type = type;
    return result;
}

DefModel model()
{
    DefModel result;
    // The records must be set first, because the lines below write through them.
    result.records = DefRecords {};
    result.records->shared = { field(u"amount"_s, DefFieldType::Number),
        field(u"group"_s, DefFieldType::Text), field(u"title"_s, DefFieldType::Text) };
    result.records->media = true;
    return result;
}

// 10,000 records over the last 400 hours, in 20 groups.
DefQueryContext chartContext()
{
    DefQueryContext context;
    context.model = model();
    context.format = DefFormat(u"en_US"_s, QTimeZone(QByteArrayLiteral("America/New_York")));
    context.asOf = QDateTime::fromString(u"2025-03-12T16:00:00Z"_s, Qt::ISODate);
    for (int i = 0; i < 10000; ++i) {
        DefRow row;
        row.id = QString::number(i);
        row.index = i;
        // The 64-bit factor matters: 9999 × 399 × 3600 is about 14.4 billion, beyond 32 bits. Rows
        // lie some 144 seconds apart, about 25 to an hour, and the last is just under 399 hours
        // old. The extra second puts row 0 at 15:59:59, inside the hour before asOf.
        row.at = context.asOf.addSecs(-qint64(i) * 399 * 3600 / 10000 - 1);
        // Row 137 gets the amount 40 and the group g17. Some 25 consecutive rows share an hour,
        // enough for all 20 groups to occur in it.
        row.values = { { u"amount"_s, JSONValue(double(i % 97)) },
            { u"group"_s, JSONValue(u"g"_s + QString::number(i % 20)) } };
        context.records.push_back(std::move(row));
    }
    return context;
}

// Parses against the model whose fields the encoding names. The result is dereferenced unchecked,
// so the description must stay valid for that model.
DefChart hourlyChart(const DefModel &model)
{
    auto description
        = JSONValue::parse(R"({"encoding": {"x": {"field": "at", "timeUnit": "yearmonthdatehours"},
        "y": {"aggregate": "sum", "field": "amount"}, "color": {"field": "group"}}})");
    return *DefChart::parse(description.value(), std::nullopt, model);
}

// A new drawing each time: the chart's query runs over 10,000 rows, then they are bucketed.
void chartDataFreshDrawing(benchmark::State &state)
{
    DefQueryContext context = chartContext();
    const DefChart chart = hourlyChart(context.model);
    const ColorPair accent { u"#000000"_s, u"#FFFFFF"_s };
    for (auto _ : state) {
        context.memo = std::make_shared<RowsMemo>();
        DefChartData data = DefChartData::build(chart, context, DefTheme {}, accent);
        benchmark::DoNotOptimize(data);
        // Guards against timing a chart of the wrong size. SkipWithError does not leave the
        // function; the loop ends when it asks for the next iteration.
        if (data.axis.size() != 400 || data.series.size() != 20)
            state.SkipWithError("unexpected chart shape");
    }
}

// One drawing of a board of 200 rows: the board preset, then each row's card preset through the
// drawing's memo (one expansion, 199 hits).
void presetBoardOf200Rows(benchmark::State &state)
{
    const DefModel board = model();
    auto card
        = JSONValue::parse(R"({"preset": "cover", "with": {"image": "{{images}}", "subtitle": "{{title}}",
        "pills": ["{{group}}", "{{kind.title}}"], "number": "{{amount}}", "meta": ["{{at}}", "{{group}}"]}})");
    const JSONValue boardNode(JSONValue::Object { { u"preset"_s, JSONValue(u"board"_s) } });
    for (auto _ : state) {
        // Created inside the loop, so each iteration starts empty and pays for the first expansion
        // of both the board and the card.
        PresetMemo memo;
        benchmark::DoNotOptimize(memo.expand(boardNode, board, false));
        for (int row = 0; row < 200; ++row)
            benchmark::DoNotOptimize(memo.expand(card.value(), board, false));
    }
}

// The same 200 card expansions without the memo, for comparison.
void presetCardsWithoutMemo(benchmark::State &state)
{
    const DefModel board = model();
    // Keep this text equal to the card in presetBoardOf200Rows, or the comparison loses its
    // meaning. That benchmark also expands the board preset once, which this one leaves out.
    auto card
        = JSONValue::parse(R"({"preset": "cover", "with": {"image": "{{images}}", "subtitle": "{{title}}",
        "pills": ["{{group}}", "{{kind.title}}"], "number": "{{amount}}", "meta": ["{{at}}", "{{group}}"]}})");
    for (auto _ : state) {
        for (int row = 0; row < 200; ++row)
            benchmark::DoNotOptimize(DefPresets::expand(card.value(), board, false));
    }
}

} // namespace

BENCHMARK(chartDataFreshDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(presetBoardOf200Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(presetCardsWithoutMemo)->Unit(benchmark::kMicrosecond);

// This main creates no Qt application object, so benchmarks that need fonts or widgets do not
// belong here.
BENCHMARK_MAIN();
