/*
 * Turns one board node into a View by finding the builder for its "type" and running it between
 * shared steps. body() puts a layout priority on what content() returns; content() stops at the
 * depth limit, expands presets, drops blank nodes, calls the builder through typed() and adds the
 * shared modifiers. Container builders come back in through child(), childViews() or
 * stackChildren(), so drawing recurses down the tree while the row, context and scheme are copied
 * from view to view. The remaining methods read options from the node's keys and fall back to
 * defaults.
 */
#include "board/node/DefNodeView.h"

#include "board/data/ChartView.h"
#include "board/data/ListView.h"
#include "board/data/MetricView.h"
#include "board/data/TableView.h"
#include "board/node/ContentNodes.h"
#include "board/node/DefModifiers.h"
#include "board/node/MediaNodes.h"
#include "board/node/StackNodes.h"
#include "board/node/TextNodes.h"

#include <algorithm>
#include <unordered_map>

namespace vorn {

namespace {

// The mere presence of this key sends content() down the expansion path, whatever its value is.
const QString presetKey = QStringLiteral("preset");

} // namespace

// The match is exact and case-sensitive. A node without a "type" is looked up as an empty string,
// finds no entry and so draws nothing. The map is built on the first call and only read after
// that.
DefNodeBuilder nodeBuilder(const QString &type)
{
    static const std::unordered_map<QString, DefNodeBuilder> builders {
        { QStringLiteral("VStack"), vStackNode },
        { QStringLiteral("ZStack"), zStackNode },
        { QStringLiteral("HStack"), hStackNode },
        { QStringLiteral("Grid"), gridNode },
        { QStringLiteral("Section"), sectionNode },
        { QStringLiteral("GroupBox"), groupBoxNode },
        { QStringLiteral("Divider"), dividerNode },
        { QStringLiteral("Spacer"), spacerNode },
        { QStringLiteral("Text"), textNode },
        { QStringLiteral("Label"), labelNode },
        { QStringLiteral("Image"), imageNode },
        { QStringLiteral("LabeledContent"), labeledContentNode },
        { QStringLiteral("ProgressView"), progressViewNode },
        { QStringLiteral("Gauge"), gaugeNode },
        { QStringLiteral("Link"), linkNode },
        { QStringLiteral("Tag"), tagNode },
        { QStringLiteral("Rating"), ratingNode },
        { QStringLiteral("Checklist"), checklistNode },
        { QStringLiteral("Body"), bodyNode },
        { QStringLiteral("VornDateBadge"), dateBadgeNode },
        { QStringLiteral("VornTime"), timeNode },
        { QStringLiteral("Metric"), metricView },
        { QStringLiteral("Chart"), chartView },
        { QStringLiteral("List"), listView },
        { QStringLiteral("Table"), tableView },
        { QStringLiteral("Button"), buttonNode },
    };
    const auto it = builders.find(type);
    return it == builders.end() ? nullptr : it->second;
}

View DefNodeView::body() const
{
    const View drawn = content();
    // An empty view is passed on as it is, so that callers testing isNothing() still see it as
    // empty.
    return drawn.isNothing() ? drawn : drawn.layoutPriority(type() == u"Text" ? 1 : 0);
}

View DefNodeView::content() const
{
    // Board data can nest without limit, so this bound ends the recursion. It comes before the
    // preset and blank steps, so neither runs for a node at the limit; drawn levels are 0 to
    // maxNodeDepth - 1.
    if (depth >= DefContext::maxNodeDepth)
        return View();
    if (node.find(presetKey)) {
        // The copy keeps the row, flags and depth, so an expansion does not count as a nesting
        // level. The expanded node then goes through body() from the start, which adds its
        // modifiers; adding them here as well would apply them twice.
        DefNodeView expanded = *this;
        expanded.node = ctx->expandPreset(node, rowPointer());
        // A preset that did not expand (its name is no text) would expand again forever.
        if (expanded.node.find(presetKey))
            return View();
        return expanded.body();
    }
    // The flag spares a second test for nodes that come from childViews(). A root node, or one
    // made with child() alone, is tested here.
    if (!testedNotBlank && ctx->isBlank(node, rowPointer(), depth))
        return View();
    const View drawn = typed();
    // A node that is not blank may still draw nothing (a chart whose description does not read, a
    // link to an address it does not open): it stays nothing, without a padding or background of
    // its own, so that it takes no room and no spacing in its stack.
    if (drawn.isNothing())
        return drawn;
    return DefModifiers { node, *ctx, scheme }.body(drawn);
}

View DefNodeView::typed() const
{
    const DefNodeBuilder builder = nodeBuilder(type());
    return builder ? builder(*this) : View();
}

// Copies this view and then overrides what belongs to the child. "beside" is worked out anew at
// each level: an image directly in an "HStack" has it, but an image in a "VStack" inside that
// "HStack" does not. fillsCell carries over to all deeper levels. The blank flag must be cleared,
// because the parent's result says nothing about the child.
DefNodeView DefNodeView::child(const JSONValue &childNode) const
{
    DefNodeView view = *this;
    view.node = childNode;
    view.beside = type() == u"HStack";
    view.depth = depth + 1;
    view.testedNotBlank = false;
    return view;
}

std::vector<JSONValue> DefNodeView::children() const
{
    const JSONValue *list = key(QStringLiteral("children"));
    const JSONValue::Array *items = list ? list->array() : nullptr;
    if (!items)
        return {};
    std::vector<JSONValue> drawn;
    for (const JSONValue &item : *items) {
        // Tested at depth + 1 because that is the level at which child() will draw the item. A
        // missing or non-array "children" has already returned an empty list.
        if (!ctx->isBlank(item, rowPointer(), depth + 1))
            drawn.push_back(item);
    }
    return drawn;
}

std::vector<DefNodeView> DefNodeView::childViews() const
{
    std::vector<DefNodeView> views;
    for (const JSONValue &drawn : children()) {
        views.push_back(child(drawn));
        // Set after child(), which clears it. It holds because children() tested this same node
        // for the same row and at the same depth.
        views.back().testedNotBlank = true;
    }
    return views;
}

std::vector<View> DefNodeView::stackChildren() const
{
    const std::vector<DefNodeView> drawn = childViews();
    std::vector<View> views;
    views.reserve(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // A child that draws nothing takes no spacing in the stack; dividers follow the blank test.
        views.push_back(drawn[i].body());
        // Three "LabeledContent" children that all draw give five views: row, divider, row,
        // divider, row. The reserved size counts only the children, so the vector may still grow
        // for the dividers.
        if (drawn[i].type() == u"LabeledContent" && i + 1 < drawn.size())
            views.push_back(Divider());
    }
    return views;
}

double DefNodeView::spacing() const
{
    // The default is scaled too: without the key, a density of 1.5 gives 8 * 1.5 = 12.
    return number(QStringLiteral("spacing")).value_or(defaultSpacing) * density();
}

Font DefNodeView::fontFor(TextStyle defaultStyle) const
{
    const std::optional<QString> font = text(QStringLiteral("font"));
    double scale = number(QStringLiteral("x-scale")).value_or(1);
    if (scale != 1) {
        // A server's factor keeps the size within 1 to 1000 points.
        const double styleSize = textStyleSize(textStyleNamed(font).value_or(defaultStyle));
        // The limits are divided by the style's own size because the factor is multiplied with it
        // later. For a 20 point style the factor stays within 0.05 to 50, so a factor of 200 ends
        // at 1000 points and a factor of 0 at 1 point.
        scale = std::clamp(scale, 1 / styleSize, 1000 / styleSize);
    }
    return resolveFont(font, text(QStringLiteral("fontWeight")), text(QStringLiteral("fontDesign")), scale,
        theme(), defaultStyle);
}

// This reads the same "alignment" key as the two methods below, and each knows only its own names.
// A name meant for another axis, such as "top" here, ends at the centre.
HorizontalAlignment DefNodeView::horizontalAlignment() const
{
    const QString name = text(QStringLiteral("alignment")).value_or(QString());
    if (name == u"leading")
        return HorizontalAlignment::Leading;
    if (name == u"trailing")
        return HorizontalAlignment::Trailing;
    return HorizontalAlignment::Center;
}

VerticalAlignment DefNodeView::verticalAlignment() const
{
    const QString name = text(QStringLiteral("alignment")).value_or(QString());
    if (name == u"top")
        return VerticalAlignment::Top;
    if (name == u"bottom")
        return VerticalAlignment::Bottom;
    if (name == u"firstTextBaseline")
        return VerticalAlignment::FirstTextBaseline;
    return VerticalAlignment::Center;
}

Alignment DefNodeView::frameAlignment() const
{
    static const std::unordered_map<QString, Alignment> alignments {
        { QStringLiteral("topLeading"), Alignment::topLeading() },
        { QStringLiteral("top"), Alignment::top() },
        { QStringLiteral("topTrailing"), Alignment::topTrailing() },
        { QStringLiteral("leading"), Alignment::leading() },
        { QStringLiteral("center"), Alignment::center() },
        { QStringLiteral("trailing"), Alignment::trailing() },
        { QStringLiteral("bottomLeading"), Alignment::bottomLeading() },
        { QStringLiteral("bottom"), Alignment::bottom() },
        { QStringLiteral("bottomTrailing"), Alignment::bottomTrailing() },
    };
    const auto it = alignments.find(text(QStringLiteral("alignment")).value_or(QString()));
    return it == alignments.end() ? Alignment::center() : it->second;
}

std::optional<QString> DefNodeView::text(const QString &name) const
{
    const JSONValue *value = key(name);
    return value ? value->string() : std::nullopt;
}

std::optional<double> DefNodeView::number(const QString &name) const
{
    const JSONValue *value = key(name);
    return value ? value->number() : std::nullopt;
}

std::optional<bool> DefNodeView::boolean(const QString &name) const
{
    const JSONValue *value = key(name);
    return value ? value->boolean() : std::nullopt;
}

} // namespace vorn
