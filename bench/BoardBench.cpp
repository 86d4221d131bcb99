// Draws a realistic board into 1920 × 1080: a header, a grid of eight summary tiles from board
// values, and 200 row tiles whose texts come from templates over the rows of a native deck.
// Reports the time of building the views (render context included), of one layout and of one
// paint. A frame at 60 Hz leaves 16.7 ms for all three.

#include "PaintTiming.h"
#include "board/Board.h"

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

// Four benchmarks share one path: deck() assembles a JSON document and reads it into a NativeDeck,
// board() resolves the deck into a render context and builds a single view tree, and layoutView
// and the paint helpers consume that tree. Each benchmark prepares the stages before its own
// outside the timed loop, so the figures of build, layout and paint do not overlap. The tree must
// be laid out before it is painted. The header and row templates are parsed once per process and
// shared by every board.
constexpr QSizeF screen(1920, 1080);
// With 5 columns the 200 tiles make 40 grid rows.
constexpr int rowCount = 200;
constexpr int columns = 5;

// The result is unwrapped unconditionally, so the text must be valid JSON. The view ends at the
// first NUL byte, so a NUL may appear in the text only as an escape.
JSONValue json(const char *text)
{
    return JSONValue::parse(QByteArrayView(text)).value();
}

// The schema of `board` declares just goal and average; the other board values that deck()
// supplies, such as best and streak, are undeclared.
const char *definition = R"({
  "title": "Sleep", "accent": "teal",
  "theme": { "fonts": { "title": "serif" }, "density": "regular" },
  "data": {
    "board": { "type": "object", "properties": {
      "goal": { "type": "number", "title": "Goal", "x-unit": "h" },
      "average": { "type": "number", "title": "Average" } } },
    "notes": { "type": "object", "properties": {
      "title": { "type": "string", "title": "Title" },
      "hours": { "type": "number", "title": "Hours" },
      "steps": { "type": "number", "title": "Steps" },
      "mood": { "type": "string", "title": "Mood" },
      "story": { "type": "string", "title": "Story", "x-multiline": true },
      "status": { "type": "string", "title": "Status", "oneOf": [
        { "const": "open", "title": "Open" }, { "const": "done", "title": "Done", "x-done": true } ] } } }
  }
})";

// The header: a title and a grid of summary tiles, one per board value.
JSONValue headerTree()
{
    // `board.missing` has no entry in the board values of deck(), so one of the eight tiles covers
    // a variable without a value.
    const char *summaries[][2] = { { "{{board.goal}}", "Goal" }, { "{{board.average}}", "Average" },
        { "{{board.best}}", "Best" }, { "{{board.worst}}", "Worst" }, { "{{board.streak}} nights", "Streak" },
        { "{{board.naps}}", "Naps" }, { "{{board.missing}}", "Missing" }, { "{{board.motto}}", "Motto" } };
    JSONValue::Array tiles;
    for (const auto &[value, label] : summaries) {
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in a value is not
        // taken for a placeholder. Nothing is escaped for JSON: a quote or backslash in the table
        // above would break the parse.
        tiles.push_back(
            json((QStringLiteral(R"({"type": "VStack", "alignment": "leading", "background": "card",
            "padding": 12, "children": [{"type": "Text", "text": "%1", "font": "title"},
            {"type": "Text", "text": "%2", "font": "caption"}]})")
                      .arg(QString::fromUtf8(value), QString::fromUtf8(label)))
                     .toUtf8()
                     .constData()));
    }
    // The object is copied out before the temporary JSONValue dies at the end of the statement.
    JSONValue::Object header
        = *json(R"({"type": "VStack", "alignment": "leading", "spacing": 16, "children": [
        {"type": "Text", "text": "Sleep · {{board.goal}} a night", "font": "largeTitle"}]})")
               .object();
    // The children are copied, extended by the grid and written back. insert_or_assign is needed
    // because the key already exists; a plain insert would keep the old array with the title
    // alone.
    JSONValue::Array children = *header.at(QStringLiteral("children")).array();
    children.push_back(
        JSONValue(JSONValue::Object { { QStringLiteral("type"), JSONValue(QStringLiteral("Grid")) },
            { QStringLiteral("minimum"), JSONValue(200) }, { QStringLiteral("spacing"), JSONValue(12) },
            { QStringLiteral("children"), JSONValue(std::move(tiles)) } }));
    header.insert_or_assign(QStringLiteral("children"), JSONValue(std::move(children)));
    return JSONValue(std::move(header));
}

const char *rowTile
    = R"({"type": "VStack", "alignment": "leading", "spacing": 4, "background": "card", "padding": 12,
  "children": [
    {"type": "HStack", "children": [
      {"type": "Text", "text": "{{title}}", "font": "headline", "lineLimit": 1},
      {"type": "Spacer"},
      {"type": "Text", "text": "{{status}}", "font": "caption", "foregroundStyle": "secondary"}]},
    {"type": "Text", "text": "{{hours}}\u0000{{steps}}", "x-join": true, "font": "subheadline"},
    {"type": "Text", "text": "{{story}}", "lineLimit": 2, "font": "footnote"},
    {"type": "Text", "text": "{{absent}}"},
    {"type": "Text", "text": "Mood: {{mood}}", "if": "mood", "foregroundStyle": "tint"}
  ]})";

NativeDeck deck()
{
    JSONValue::Array cards;
    for (int i = 0; i < rowCount; ++i) {
        // The values vary by index but are the same on each run. Card 7 gets 7 hours (5 + 7 % 5),
        // 1259 steps (1000 + 37 × 7) and the status open, since 7 is no multiple of 3.
        JSONValue::Object values {
            { QStringLiteral("title"), JSONValue(QStringLiteral("Night number %1").arg(i)) },
            { QStringLiteral("hours"), JSONValue(5 + i % 5) },
            { QStringLiteral("steps"), JSONValue(1000 + 37 * i) },
            { QStringLiteral("story"),
                JSONValue(QStringLiteral("Slept **well** after a long walk by the river, night %1").arg(i)) },
            { QStringLiteral("status"), JSONValue(i % 3 ? QStringLiteral("open") : QStringLiteral("done")) },
        };
        // Even cards lack the key altogether instead of holding an empty text.
        if (i % 2)
            values.insert_or_assign(QStringLiteral("mood"), JSONValue(QStringLiteral("calm")));
        cards.push_back(JSONValue(JSONValue::Object { { QStringLiteral("id"), JSONValue(QString::number(i)) },
            { QStringLiteral("seconds"), JSONValue(8) },
            { QStringLiteral("template"), JSONValue(QStringLiteral("default")) },
            { QStringLiteral("values"), JSONValue(std::move(values)) } }));
    }
    const JSONValue document(JSONValue::Object {
        { QStringLiteral("state"), JSONValue(QStringLiteral("assigned")) },
        { QStringLiteral("definition"), json(definition) },
        { QStringLiteral("board_values"),
            json(
                R"({"goal": 8, "average": 7.2, "best": 9, "worst": 4, "streak": 12, "naps": 3, "motto": "Rest"})") },
        { QStringLiteral("cards"), JSONValue(std::move(cards)) },
    });
    return NativeDeck::read(document).value();
}

// Builds the whole tree eagerly: body() runs for the header and each of the 200 tiles before the
// stack is returned. The deck must be one that renderContext accepts, as its result is
// dereferenced unchecked.
View board(const NativeDeck &source)
{
    const DeckRenderContext rendered = *renderContext(source);
    // Only the first call in the process pays for parsing these two trees; later calls reuse them.
    static const JSONValue header = headerTree();
    static const JSONValue tileTree = json(rowTile);
    std::vector<GridRow> rows;
    for (int start = 0; start < rowCount; start += columns) {
        GridRow row;
        // The bound keeps a last, shorter row within the deck if rowCount is no multiple of
        // columns. Here the last row starts at 195 and holds tiles 195 to 199.
        for (int i = start; i < std::min(rowCount, start + columns); ++i)
            row.cells.push_back(
                DefNodeView { tileTree, rendered.rowAt(std::size_t(i)), rendered.ctx }.body());
        rows.push_back(std::move(row));
    }
    GridStyle style;
    style.alignment = Alignment::topLeading();
    style.horizontalSpacing = style.verticalSpacing = 12;
    // The header gets no row, so its templates may refer to board values only.
    return VStack({ DefNodeView { header, nullptr, rendered.ctx }.body(), Grid(std::move(rows), style) })
        .alignment(HorizontalAlignment::Leading)
        .spacing(16)
        .padding(24)
        .frame(FlexibleFrame {
            .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading() });
}

void build(benchmark::State &state)
{
    // Reading the deck stays outside the loop. Destroying each finished view tree is inside it and
    // counts.
    const NativeDeck source = deck();
    for (auto _ : state)
        benchmark::DoNotOptimize(board(source));
}
BENCHMARK(build)->Unit(benchmark::kMillisecond);

void layout(benchmark::State &state)
{
    // The temporary deck is gone after this statement, so the tree has to keep alive whatever it
    // still needs from it.
    const View root = board(deck());
    for (auto _ : state)
        layoutView(root, screen);
}
BENCHMARK(layout)->Unit(benchmark::kMillisecond);

void paint(benchmark::State &state)
{
    const View root = board(deck());
    // Painting needs the positions from a layout; doing it here keeps its cost out of the figure.
    layoutView(root, screen);
    paintSteadily(state, root, screen);
}
BENCHMARK(paint)->Unit(benchmark::kMillisecond);

// What one redraw of the board costs: a fresh context and views, a layout and a paint.
void buildLayoutAndPaint(benchmark::State &state)
{
    // The lambda below holds this deck by reference, so it must outlive the drawFromScratch call.
    const NativeDeck source = deck();
    drawFromScratch(
        state, [&] { return board(source); }, screen);
}
BENCHMARK(buildLayoutAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
