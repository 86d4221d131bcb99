// The data views of a large board, from the board definition to pixels: a chart of 10,000 rows in
// 400 hourly buckets and 20 series, and a list of 200 row cards.
#include "board/Board.h"
#include "engine/DefChart.h"

#include <benchmark/benchmark.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

// Times complete drawings, from a JSON node through DefNodeView and its views to a finished image.
// context() builds a deck of 10,000 cards once, and both benchmarks share the result through a
// static in draw(), which replaces the query and preset memos before each image. The fixed time
// here anchors the ages of the cards and the render context, so the data does not depend on the
// day of the run.
const QDateTime asOf = QDateTime::fromString(u"2025-03-12T16:00:00Z"_s, Qt::ISODate);

JSONValue definition()
{
    return *JSONValue::parse(R"({"noun": "entry", "data": {"notes": {"type": "object", "properties": {
        "title": {"type": "string"}, "amount": {"type": "number", "x-unit": "kg"}, "group": {"type": "string"},
        "when": {"type": "string", "format": "date-time"}}}},
        "views": {"card": {"type": "VStack", "alignment": "leading", "children": [
            {"type": "Text", "text": "{{title}}", "font": "headline"},
            {"type": "HStack", "children": [{"type": "Text", "text": "{{group}}"}, {"type": "Spacer"},
                                            {"type": "Text", "text": "{{amount}}"}]}]}}})");
}

// 10,000 cards over the last 400 hours, in 20 groups.
std::shared_ptr<DefContext> context()
{
    JSONValue::Array cards;
    for (int i = 0; i < 10000; ++i) {
        // Spreads the cards evenly over just under 399 hours. Card 5000 lies 718,201 seconds back,
        // about 199.5 hours, at 08:29:59 UTC on 4 March. The multiplication is done in 64 bits
        // because it exceeds 32 bits for later cards.
        const QDateTime when = asOf.addSecs(-qint64(i) * 399 * 3600 / 10000 - 1);
        cards.push_back(JSONValue::Object { { u"id"_s, JSONValue(QString::number(i)) },
            { u"seconds"_s, JSONValue(5) }, { u"template"_s, JSONValue(u"t"_s) },
            { u"values"_s,
                JSONValue(JSONValue::Object { { u"title"_s, JSONValue(u"Entry "_s + QString::number(i)) },
                    { u"amount"_s, JSONValue(double(i % 97)) },
                    { u"group"_s, JSONValue(u"g"_s + QString::number(i % 20)) },
                    { u"when"_s, JSONValue(when.toString(Qt::ISODate)) } }) } });
    }
    const JSONValue deck(JSONValue::Object { { u"state"_s, JSONValue(u"assigned"_s) },
        { u"time_zone"_s, JSONValue(u"America/New_York"_s) }, { u"definition"_s, definition() },
        { u"templates"_s, JSONValue(JSONValue::Object {}) }, { u"cards"_s, JSONValue(std::move(cards)) } });
    auto rendered = renderContext(NativeDeck::read(deck).value(), asOf);
    // Copies the context into an object of its own that is not const, since draw() has to write
    // new memos into it.
    return std::make_shared<DefContext>(*rendered->ctx);
}

// Each drawing starts with empty caches, as a new render context does.
void draw(benchmark::State &state, const JSONValue &tree, QSizeF size)
{
    // Built on the first call in the process and before the timed loop, so the cost of making and
    // reading the deck is never measured.
    static const std::shared_ptr<DefContext> ctx = context();
    for (auto _ : state) {
        ctx->q.memo = std::make_shared<RowsMemo>();
        ctx->q.presets = std::make_shared<PresetMemo>();
        // Building the views and producing the image are both inside the measured time.
        const QImage image = renderImage(DefNodeView { tree, nullptr, ctx }.body(), size, {}, 1, Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void hourlyChart(benchmark::State &state)
{
    const JSONValue description = *JSONValue::parse(R"({"mark": "bar", "encoding": {
        "x": {"field": "when", "timeUnit": "yearmonthdatehours"}, "y": {"aggregate": "sum", "field": "amount"},
        "color": {"field": "group"}}})");
    // The description is added as a value of its own because its key is a constant, which the JSON
    // literal could not refer to.
    const JSONValue chart(JSONValue::Object { { QStringLiteral("type"), JSONValue(QStringLiteral("Chart")) },
        { QStringLiteral("title"), JSONValue(QStringLiteral("Amounts")) }, { chartDescriptionKey, description } });
    // At 1280 pixels, 400 hourly buckets get at most 3.2 pixels each.
    draw(state, chart, { 1280, 400 });
}
BENCHMARK(hourlyChart)->Unit(benchmark::kMillisecond);

void listOfCards(benchmark::State &state)
{
    // The node names neither rows nor a template, so what it shows comes from the shared context.
    // The height of 20,000 leaves 100 pixels for each of 200 cards.
    draw(state, *JSONValue::parse(R"({"type": "List"})"), { 800, 20000 });
}
BENCHMARK(listOfCards)->Unit(benchmark::kMillisecond);

} // namespace
