/*
 * Draws the rows of a node's query as a column of cards under optional section headers. The rows
 * are capped first, then grouped, then reordered within each section, so both the grouping and the
 * section totals see only the rows that are shown. Cards draw through a copied context that
 * carries the day-section flag, while headers and ordering use the node's own context. Pinned,
 * done and changed states come from the context's hooks and the model.
 */
#include "board/data/ListView.h"

#include "board/context/TrimmedText.h"
#include "engine/DefSection.h"
#include "engine/Mustache.h"
#include "engine/RowFilter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

// A list shows at most this many rows, the first in the query's order; a table has no cap.
constexpr std::size_t maxRows = 200;
// Applied in listView to the finished card, so its marks and changed edge fade with its content.
constexpr double doneOpacity = 0.55;

// Copies the node's value into an optional, the form that the query and the grouping take; a
// missing key stays distinct from a present value.
std::optional<JSONValue> keyValue(const DefNodeView &view, const QString &name)
{
    const JSONValue *value = view.key(name);
    return value ? std::optional<JSONValue>(*value) : std::nullopt;
}

View emptyState(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    // Resolved without a row, so a template here can show board values but nothing that needs a
    // row. A text that comes out empty gives way to one built from the noun: "task" reads "No
    // tasks yet".
    QString title = ctx.resolveText(view.key(u"empty"_s), nullptr);
    if (title.isEmpty())
        title = u"No "_s + ctx.def.noun + u"s yet"_s;
    return VornEmptyState { .tint = secondaryLabelColor(), .title = title }.body().padding(
        EdgeInsets::vertical(32));
}

// The header detail of a section: the aggregate of its rows that pass the total's own filters.
std::optional<QString> sectionTotal(const DefNodeView &view, const std::vector<DefRow> &rows)
{
    const JSONValue *total = view.key(u"sectionTotal"_s);
    if (!total || !total->isObject())
        return std::nullopt;
    const std::optional<DefQueryContext::AggregateSpec> aggregation = DefQueryContext::aggregateSpec(*total);
    if (!aggregation)
        return std::nullopt;
    const DefContext &ctx = *view.ctx;
    const std::vector<JSONValue> filters = DefQueryContext::filters(*total);
    // One filter with an error makes the whole set invalid. The kept list then stays empty and the
    // aggregate runs over no rows, rather than over rows that were only partly filtered.
    const bool valid = std::none_of(filters.begin(), filters.end(),
        [](const JSONValue &filter) { return DefQueryContext::filterError(filter).has_value(); });
    std::vector<DefRow> kept;
    if (valid) {
        std::vector<RowFilter> tests;
        for (const JSONValue &filter : filters)
            tests.emplace_back(filter, ctx.q);
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept), [&](const DefRow &row) {
            // A row must match every filter; with no filters the test holds for each row and the
            // whole section counts.
            return std::all_of(
                tests.begin(), tests.end(), [&](const RowFilter &test) { return test.matches(row); });
        });
    }
    const std::optional<double> value = DefQueryContext::aggregate(kept, aggregation->op, aggregation->field);
    if (!value)
        return std::nullopt;
    // The field only shapes the text. An aggregate without a field, or with one the model does not
    // know, is formatted with a null field.
    const std::optional<DefField> field
        = aggregation->field ? ctx.def.model.field(*aggregation->field) : std::nullopt;
    const std::optional<QString> text
        = ctx.q.format.aggregateText(field ? &*field : nullptr, aggregation->op, *value);
    if (!text)
        return std::nullopt;
    const Mustache::Parsed tokens = Mustache::tokens(view.text(u"sectionTotalLabel"_s).value_or(QString()));
    // Without a label, or with one that does not parse, the bare aggregate text is the header
    // detail.
    if (!view.text(u"sectionTotalLabel"_s) || !tokens)
        return text;
    // Inside the label, "value" stands for the aggregate's text and hides any path of that name;
    // other names resolve without a row. A label of "Total: {{value}}" with the text 12 renders as
    // "Total: 12".
    return trimmedSpacesAndTabs(Mustache::render(
        *tokens,
        [&](const QString &name) { return name == u"value"_s ? *text : ctx.displayText(name, nullptr); },
        [&](const QString &name) { return name == u"value"_s || ctx.isTruthy(name, nullptr); }));
}

// Pinned rows first, done rows last, the rest in between; each group in section order.
std::vector<DefRow> ordered(const std::vector<DefRow> &rows, const DefContext &ctx)
{
    const auto rank = [&](const DefRow &row) {
        // The pin is tested first, so a row that is both pinned and done stays at the top.
        return ctx.isPinned(row) ? 0 : row.isDone(ctx.def.model) ? 2 : 1;
    };
    // The pointers refer to the caller's rows, which avoids copying rows during the sort; they are
    // followed again before this function returns.
    std::vector<std::pair<int, const DefRow *>> ranked;
    for (const DefRow &row : rows)
        ranked.emplace_back(rank(row), &row);
    // The sort must be stable, since the rank is its only key and rows of equal rank have to keep
    // their section order.
    std::stable_sort(
        ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<DefRow> result;
    for (const auto &[order, row] : ranked)
        result.push_back(*row);
    return result;
}

// The tree of every card: the definition's card, or the node's "row" tree with its preset
// expanded once per drawing for records and once for notes.
JSONValue cardTree(const DefNodeView &view, const DefRow &row)
{
    const JSONValue *tree = view.key(u"row"_s);
    // A missing "row" key and the text "card" both mean the definition's own card.
    if (!tree || tree->string() == u"card"_s)
        return view.ctx->cardTree(row);
    return view.ctx->q.presets->expand(*tree, view.ctx->def.model, row.source == DefRow::Source::notes);
}

View rowCard(
    const DefNodeView &view, const DefRow &row, const std::shared_ptr<const DefContext> &childContext)
{
    const DefContext &ctx = *childContext;
    const DefTheme &theme = ctx.def.theme;
    // The card's tree gets its own shared copy of the row, so its views do not depend on the list
    // built in listView. The depth grows by one to keep counting the nesting towards the node
    // limit.
    const DefNodeView tree { cardTree(view, row), std::make_shared<const DefRow>(row), childContext,
        view.scheme, false, false, view.depth + 1 };
    const View label = VStack({ tree.body(), ctx.rowMarks(row) })
                           .alignment(HorizontalAlignment::Leading)
                           .spacing(6)
                           .frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::leading() })
                           .padding(EdgeInsets::horizontal(12))
                           .padding(EdgeInsets::vertical(theme.densityScale() * 8 + 4));
    View card = VornCardSurface { .radius = theme.cornerRadius() }.body(label);
    if (std::optional<View> edge = changeEdge(ctx.isChanged(row), theme.cornerRadius()))
        card = card.overlay(*edge);
    // The action captures copies of the hook and the row, because both references end with the
    // drawing while a click comes later.
    return Button(card, [open = ctx.openRow, row] { open(row); });
}

} // namespace

View listView(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const SharedRows all = ctx.q.rows(keyValue(view, u"query"_s));
    // With 500 matching rows the first 200 are copied; with fewer than the cap the minimum keeps
    // the end iterator inside the list.
    const std::vector<DefRow> rows(all->begin(), all->begin() + qsizetype(std::min(all->size(), maxRows)));
    if (rows.empty())
        return emptyState(view);

    const std::optional<JSONValue> sectionBy = keyValue(view, u"sectionBy"_s);
    // The flag is set on a copy because the node's context is const and shared with other nodes,
    // whose date badges must not go blank. Only a "timeUnit" of "yearmonthdate" sets it; other
    // groupings leave it false.
    auto childContext = std::make_shared<DefContext>(ctx);
    childContext->daySection
        = sectionBy && sectionBy->isObject() && (*sectionBy)[u"timeUnit"_s].string() == u"yearmonthdate"_s;

    std::vector<View> items;
    for (const DefSection &section : DefSection::group(ctx.q, rows, sectionBy)) {
        // A section without a title gets no header, and its total is then not computed either.
        if (!section.title.isEmpty()) {
            items.push_back(GroupHeader { section.title, sectionTotal(view, section.rows) }.body().padding(
                EdgeInsets { .top = 16, .leading = 4, .trailing = 4 }));
        }
        for (const DefRow &row : ordered(section.rows, ctx)) {
            View card = rowCard(view, row, childContext);
            items.push_back(row.isDone(ctx.def.model) ? card.compositingGroup().opacity(doneOpacity) : card);
        }
    }
    return VStack(std::move(items))
        .alignment(HorizontalAlignment::Leading)
        .spacing(8)
        .frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::leading() });
}

} // namespace vorn
