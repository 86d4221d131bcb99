/*
 * Grows a random board node by drawing its choices from one shared byte provider, so the same
 * bytes give the same tree. node picks a type and up to six keys, and value turns each key's kind
 * into JSON; children, rows and stray values lead back into node one level deeper, until maxDepth
 * stops them. Charts and predicates recurse on themselves under the same cap. Once the bytes run
 * out, ranges yield their lowest value and booleans false, so the tree soon ends. The order of
 * draws and of table entries decides what a stored input means.
 */
#include "FuzzedNodeTree.h"

#include "engine/DefChart.h"

#include <cmath>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>

namespace vorn::fuzz {

namespace {

// Deep enough for containers in containers in data views; the node view's own cap lies deeper
// and has its own tests.
constexpr int maxDepth = 7;
constexpr int maxChildren = 4;
constexpr int maxKeys = 6;

constexpr const char *types[]
    = { "VStack", "ZStack", "HStack", "Grid", "Section", "GroupBox", "Divider", "Spacer", "Text", "Label",
          "Image", "LabeledContent", "ProgressView", "Gauge", "Link", "Tag", "Rating", "Checklist", "Body",
          "VornDateBadge", "VornTime", "Metric", "Chart", "List", "Table", "Button", "Paragraph" };

// Values of the fuzz deck's fields and paths, literal texts, broken templates and addresses.
constexpr const char *templates[] = { "x", "", " \t", "{{title}}", "{{hours}}", "{{minutes}}", "{{story}}",
    "{{status}}", "{{day}}", "{{photo}}", "{{tags}}", "{{board.goal}}", "{{board.motto}}", "{{kind.icon}}",
    "{{kind.title}}", "{{at}}", "{{at.ago}}", "{{images}}", "{{value}}", "{{#hours}}some{{/hours}}",
    "{{^title}}none{{/title}}", "{{title", "{{{story}}}", "https://pictures.invalid/a.png",
    "mailto:a@b.invalid", "HTTPS://b.invalid", "ftp://c.invalid",
    "{{title}} and a text long enough to wrap over several lines of a narrow card, then some more" };
constexpr const char *fields[] = { "title", "hours", "minutes", "story", "status", "day", "photo", "tags",
    "at", "kind", "created_at", "nope", "" };
// This list and several below hold one name in two capitalisations, as card and Card here, so that
// lookups meet both the exact spelling and a near miss.
constexpr const char *colors[]
    = { "red", "card", "inset", "brand", "tint", "Card", "teal", "blue", "secondary", "#ff0000", "none" };
constexpr const char *textStyles[] = { "largeTitle", "title", "title2", "title3", "headline", "subheadline",
    "body", "callout", "footnote", "caption", "caption2", "Body" };
constexpr const char *weights[] = { "medium", "semibold", "bold", "regular", "black" };
constexpr const char *designs[] = { "serif", "monospaced", "rounded", "quattro", "Serif" };
constexpr const char *alignments[] = { "leading", "trailing", "top", "bottom", "firstTextBaseline",
    "topLeading", "topTrailing", "bottomLeading", "bottomTrailing", "center", "Leading" };
constexpr const char *shapes[] = { "square", "circle", "tall", "wide", "oval" };
constexpr const char *sizes[] = { "small", "medium", "large", "huge" };
constexpr const char *contentModes[] = { "fit", "fill", "Fit" };
constexpr const char *presets[] = { "card", "board", "detail", "timeline", "hero", "" };
constexpr const char *conditions[] = { "title", "^title", "hours", "^hours", "notes", "^nope", "board.goal" };
constexpr const char *icons[]
    = { "footprints", "circle-check", "external-link", "{{kind.icon}}", "../x", "" };
constexpr const char *marks[] = { "bar", "line", "area", "point", "rule" };
constexpr const char *ops[] = { "count", "sum", "mean", "average", "min", "max", "median", "distinct", "x" };
constexpr const char *timeUnits[] = { "yearmonthdate", "yearmonth", "year", "yearweek", "hours" };
constexpr const char *periods[] = { "24h", "7d", "30d", "365d", "1d" };

// Numbers at the edges of what layouts, casts and counts meet.
constexpr double edgeNumbers[] = { 0, -0.0, 1, -1, 0.5, 2.9, 8, 160, 1e15, -1e15, 1e308, -1e308, 1e-308,
    5e-324, 2147483648.0, -2147483649.0, 9.3e18, 1e300, 4.5e15 };

} // namespace

JSONValue FuzzedNodeTree::node(int depth)
{
    // A chart's description goes under the key servers send it by.
    static const QByteArray chartKey = chartDescriptionKey.toLatin1();
    // The table is built once and keeps bare pointers, so chartKey has to be static as well: a
    // local array would leave its entry dangling from the second call on. An entry of Kind::word
    // must name a list, since word cannot draw from an empty one.
    static const Key keys[] = {
        { "padding", Kind::number },
        { "spacing", Kind::number },
        { "minimum", Kind::number },
        { "lineLimit", Kind::number },
        { "x-scale", Kind::number },
        { "total", Kind::number },
        { "background", Kind::word, colors },
        { "foregroundStyle", Kind::word, colors },
        { "tone", Kind::word, colors },
        { "font", Kind::word, textStyles },
        { "fontWeight", Kind::word, weights },
        { "fontDesign", Kind::word, designs },
        { "alignment", Kind::word, alignments },
        { "shape", Kind::word, shapes },
        { "size", Kind::word, sizes },
        { "contentMode", Kind::word, contentModes },
        { "preset", Kind::word, presets },
        { "if", Kind::word, conditions },
        { "icon", Kind::word, icons },
        { "field", Kind::word, fields },
        { "text", Kind::word, templates },
        { "title", Kind::word, templates },
        { "label", Kind::word, templates },
        { "value", Kind::word, templates },
        { "header", Kind::word, templates },
        { "footer", Kind::word, templates },
        { "source", Kind::word, templates },
        { "destination", Kind::word, templates },
        { "empty", Kind::word, templates },
        { "sectionTotalLabel", Kind::word, templates },
        { "x-join", Kind::boolean },
        { "x-thumb", Kind::boolean },
        { "x-scrim", Kind::boolean },
        { "withDate", Kind::boolean },
        { "children", Kind::children },
        { "in", Kind::bounds },
        { "columns", Kind::columns },
        { chartKey.constData(), Kind::chart },
        { "query", Kind::query },
        { "sectionBy", Kind::sectionBy },
        { "sectionTotal", Kind::sectionTotal },
        { "row", Kind::rowTree },
        { "action", Kind::action },
        { "with", Kind::roles },
    };
    JSONValue::Object members { { QStringLiteral("type"), JSONValue(word(types)) } };
    // With no bytes left this gives 0, and the node is then just its type.
    const int count = m_bytes.ConsumeIntegralInRange(0, maxKeys);
    for (int i = 0; i < count; ++i) {
        const Key &key = m_bytes.PickValueInArray(keys);
        // A key drawn twice keeps its later value, so six draws may leave fewer than six members.
        // The value that is replaced has still used up its bytes.
        members.insert_or_assign(QString::fromLatin1(key.name), value(key, depth));
    }
    return JSONValue(std::move(members));
}

// depth is that of the node that owns the key. It is passed on unchanged, and the builders add one
// themselves where they start a nested node.
JSONValue FuzzedNodeTree::value(const Key &key, int depth)
{
    // One key in sixteen holds a value of another kind, which must read as missing.
    if (m_bytes.ConsumeIntegralInRange(0, 15) == 0)
        return anyKind(depth);
    // Without a default case the compiler can warn about a Kind that has no branch here.
    switch (key.kind) {
    case Kind::number:
        return number();
    case Kind::word:
        return word(key.words);
    case Kind::boolean:
        return m_bytes.ConsumeBool();
    case Kind::children:
        return children(depth);
    case Kind::bounds: {
        JSONValue::Array bounds;
        // The length is drawn once, before the first number. Lists of 0 to 3 numbers in no order
        // come out, so too short, too long and reversed bounds all occur.
        for (int i = m_bytes.ConsumeIntegralInRange(0, 3); i > 0; --i)
            bounds.push_back(number());
        return bounds;
    }
    case Kind::columns: {
        JSONValue::Array columns;
        for (int i = m_bytes.ConsumeIntegralInRange(0, 3); i > 0; --i)
            columns.push_back(JSONValue::Object {
                { QStringLiteral("title"), word(templates) }, { QStringLiteral("value"), word(templates) } });
        return columns;
    }
    case Kind::chart:
        return chart(depth);
    case Kind::query:
        return query();
    // Two forms occur: the bare name of a field, or an object that adds a time unit.
    case Kind::sectionBy:
        if (m_bytes.ConsumeBool())
            return word(fields);
        return JSONValue::Object { { QStringLiteral("field"), word(fields) },
            { QStringLiteral("timeUnit"), word(timeUnits) } };
    // The shape is fixed at one transform step with one aggregate; just the operation and its
    // field vary.
    case Kind::sectionTotal:
        return JSONValue::Object { { QStringLiteral("transform"),
            JSONValue::Array { JSONValue::Object { { QStringLiteral("aggregate"),
                JSONValue::Array { JSONValue::Object { { QStringLiteral("op"), word(ops) },
                    { QStringLiteral("field"), word(fields) } } } } } } } };
    case Kind::rowTree:
        // At the cap the first test already decides, so no byte is read and the row is the plain
        // word. Below it, half the draws give a whole node instead.
        if (depth >= maxDepth || m_bytes.ConsumeBool())
            return QStringLiteral("card");
        return node(depth + 1);
    // Either opens a form for a kind, or sets one field. The kind and the field's name both come
    // from fields, so names that are no kind at all turn up as well.
    case Kind::action:
        if (m_bytes.ConsumeBool())
            return JSONValue::Object { { QStringLiteral("open"), QStringLiteral("form") },
                { QStringLiteral("kind"), word(fields) } };
        return JSONValue::Object { { QStringLiteral("set"),
            JSONValue::Object { { word(fields), word(templates) } } } };
    case Kind::roles:
        return JSONValue::Object { { QStringLiteral("headline"), word(templates) },
            { QStringLiteral("summary"), word(templates) }, { QStringLiteral("number"), word(templates) },
            { QStringLiteral("date"), word(templates) },
            { QStringLiteral("pills"), JSONValue::Array { word(templates), word(templates) } } };
    }
    // Reached by no enumerator, as each case above returns.
    return {};
}

// The key's own kind is not known here, so the value may match it by chance: a number key still
// gets a number in about one of six draws.
JSONValue FuzzedNodeTree::anyKind(int depth)
{
    switch (m_bytes.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return number();
    case 1:
        return word(templates);
    case 2:
        return m_bytes.ConsumeBool();
    case 3:
        return JSONValue();
    case 4:
        // At the cap this case and the next keep their JSON kind but come out empty, which ends
        // the recursion without making arrays and objects rarer.
        return depth < maxDepth ? children(depth) : JSONValue(JSONValue::Array {});
    default:
        return depth < maxDepth ? node(depth + 1) : JSONValue(JSONValue::Object {});
    }
}

double FuzzedNodeTree::number()
{
    // The free draw below is spread evenly over the whole range of double, so nearly all of its
    // results are huge. Small values such as 0.5 or 8 depend on this table, which gets half of the
    // draws.
    if (m_bytes.ConsumeBool())
        return m_bytes.PickValueInArray(edgeNumbers);
    // JSON carries only finite numbers.
    const double raw = m_bytes.ConsumeFloatingPoint<double>();
    return std::isfinite(raw) ? raw : std::numeric_limits<double>::max();
}

QString FuzzedNodeTree::word(std::span<const char *const> words)
{
    // Both ends of the range can be drawn, hence the - 1. words must not be empty: size() - 1 is
    // unsigned and would wrap round to a huge index.
    return QString::fromUtf8(words[m_bytes.ConsumeIntegralInRange<std::size_t>(0, words.size() - 1)]);
}

JSONValue FuzzedNodeTree::children(int depth)
{
    JSONValue::Array children;
    // The root has depth 0 and each child one more, so nodes exist down to depth 7. A node there
    // gets an empty list, and no byte is spent on its length.
    if (depth >= maxDepth)
        return children;
    for (int i = m_bytes.ConsumeIntegralInRange(0, maxChildren); i > 0; --i)
        children.push_back(node(depth + 1));
    return children;
}

JSONValue FuzzedNodeTree::chart(int depth)
{
    // The x field and the y aggregate are present in every chart; the time unit, colour, filter
    // and layers each depend on a draw of their own.
    JSONValue::Object x { { QStringLiteral("field"), word(fields) } };
    if (m_bytes.ConsumeBool())
        x.emplace(QStringLiteral("timeUnit"), word(timeUnits));
    // Braced lists are evaluated left to right, so the operation is drawn before the field. Plain
    // function arguments have no such order, and two draws among them could differ between
    // compilers.
    JSONValue::Object encoding { { QStringLiteral("x"), x },
        { QStringLiteral("y"),
            JSONValue::Object {
                { QStringLiteral("aggregate"), word(ops) }, { QStringLiteral("field"), word(fields) } } } };
    if (m_bytes.ConsumeBool())
        encoding.emplace(
            QStringLiteral("color"), JSONValue::Object { { QStringLiteral("field"), word(fields) } });
    JSONValue::Object chart { { QStringLiteral("mark"), word(marks) },
        { QStringLiteral("encoding"), encoding } };
    // The filter starts at the chart's depth, so a chart nested deeper has less room for nested
    // predicates.
    if (m_bytes.ConsumeBool())
        chart.emplace(QStringLiteral("transform"),
            JSONValue::Array { JSONValue::Object { { QStringLiteral("filter"), predicate(depth) } } });
    // About one chart in four gets layers, and always two of them, so a chart has half a layered
    // chart on average and the nesting tends to die out before the cap. The local variable hides
    // the method of the same name, hence this->.
    if (depth < maxDepth && m_bytes.ConsumeIntegralInRange(0, 3) == 0)
        chart.emplace(
            QStringLiteral("layer"), JSONValue::Array { this->chart(depth + 1), this->chart(depth + 1) });
    return chart;
}

JSONValue FuzzedNodeTree::query()
{
    // Steps keep the order filter, sort, aggregate, and each may be left out, so the list can also
    // be empty.
    JSONValue::Array steps;
    // A query is not told its depth in the tree, so its filter starts from 0 and may nest to the
    // full cap wherever the query sits.
    if (m_bytes.ConsumeBool())
        steps.push_back(JSONValue::Object { { QStringLiteral("filter"), predicate(0) } });
    if (m_bytes.ConsumeBool())
        steps.push_back(JSONValue::Object { { QStringLiteral("sort"),
            JSONValue::Array { JSONValue::Object { { QStringLiteral("field"), word(fields) },
                { QStringLiteral("order"),
                    m_bytes.ConsumeBool() ? QStringLiteral("descending") : QString() } } } } });
    // The operation comes without a field here, unlike in a section total, so operations such as
    // sum also meet a missing one.
    if (m_bytes.ConsumeBool())
        steps.push_back(JSONValue::Object { { QStringLiteral("aggregate"),
            JSONValue::Array { JSONValue::Object { { QStringLiteral("op"), word(ops) } } } } });
    JSONValue::Object query { { QStringLiteral("transform"), steps } };
    // Half the queries name no data; the others split evenly between notes and records.
    if (m_bytes.ConsumeBool())
        query.emplace(QStringLiteral("data"),
            m_bytes.ConsumeBool() ? QStringLiteral("notes") : QStringLiteral("records"));
    // The limit is any number that number() gives, so it may be negative, fractional or far beyond
    // an integer: -1, 2.9 or 1e308.
    if (m_bytes.ConsumeBool())
        query.emplace(QStringLiteral("x-limit"), number());
    return query;
}

JSONValue FuzzedNodeTree::predicate(int depth)
{
    // Drawn before the case is known, so the combining cases use up these bytes too, although they
    // leave the name unused.
    const QString field = word(fields);
    switch (m_bytes.ConsumeIntegralInRange(0, 6)) {
    case 0:
        return JSONValue::Object { { QStringLiteral("field"), field },
            { QStringLiteral("equal"), word(templates) } };
    case 1:
        // The two ends are drawn apart and not sorted, so the first may exceed the second, as in 8
        // and -1.
        return JSONValue::Object { { QStringLiteral("field"), field },
            { QStringLiteral("range"), JSONValue::Array { number(), number() } } };
    case 2:
        return JSONValue::Object { { QStringLiteral("field"), field }, { QStringLiteral("gte"), number() } };
    case 3:
        return JSONValue::Object { { QStringLiteral("field"), field },
            { QStringLiteral("valid"), m_bytes.ConsumeBool() } };
    case 4:
        return JSONValue::Object { { QStringLiteral("field"), field },
            { QStringLiteral("x-period"), word(periods) } };
    case 5:
        // At the cap an empty object stands in for the operand, so predicates without any
        // condition occur as well.
        if (depth < maxDepth)
            return JSONValue::Object { { QStringLiteral("not"), predicate(depth + 1) } };
        return JSONValue::Object {};
    default:
        // Two operands at each level give at most 2^7 = 128 leaves from depth 0. In practice few
        // grow: of seven cases one nests once and one twice, or 3/7 of a predicate on average.
        if (depth < maxDepth)
            return JSONValue::Object { { m_bytes.ConsumeBool() ? QStringLiteral("and") : QStringLiteral("or"),
                JSONValue::Array { predicate(depth + 1), predicate(depth + 1) } } };
        return JSONValue::Object {};
    }
}

} // namespace vorn::fuzz
