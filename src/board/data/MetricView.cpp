/*
 * Turns a metric node into a tile with up to four stacked rows: the number, a label, a progress
 * bar and the goal. metricView runs the query first, since the number's text, the label's
 * conditions and the bar's fraction depend on that measurement. The helpers hand on an empty
 * string or no value when a part has nothing to show, and metricView then leaves that row out. The
 * number and the goal are formatted with the same field, so they read alike.
 */
#include "board/data/MetricView.h"

#include "board/context/TrimmedText.h"
#include "board/layout/DefTile.h"
#include "engine/Mustache.h"
#include "engine/ValueTexts.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

constexpr double numberSize = 26;

struct Metric
{
    // Empty when the query gave no number. This differs from 0: valueText and progressOf then
    // decide by op what to show.
    std::optional<double> value;
    std::optional<DefField> field;
    std::optional<QString> op;

    const DefField *fieldPointer() const { return field ? &*field : nullptr; }
};

Metric metricOf(const DefNodeView &view)
{
    const JSONValue *query = view.key(u"query"_s);
    // A node without a query key is measured with a default JSONValue, so the two calls below need
    // no null check.
    const JSONValue given = query ? *query : JSONValue();
    DefQueryContext::MetricValue measured = view.ctx->q.metric(given);
    std::optional<DefQueryContext::AggregateSpec> aggregation = DefQueryContext::aggregateSpec(given);
    return { measured.value, std::move(measured.field),
        aggregation ? std::optional<QString>(aggregation->op) : std::nullopt };
}

// Gives the number as text, or an empty string when the row is to be left out. A value that the
// format has no text for falls through to the same cases as a missing value.
QString valueText(const Metric &metric, const DefFormat &format)
{
    if (metric.value) {
        if (std::optional<QString> text
            = format.aggregateText(metric.fieldPointer(), metric.op, *metric.value))
            return *text;
    }
    // Without an aggregation there is no placeholder to show, and the empty string makes
    // metricView drop the number row.
    if (!metric.op)
        return QString();
    // The sum of nothing is 0, formatted through the field so that it looks like other sums. Other
    // operations show a dash, because 0 would look like a measured result.
    if (*metric.op == u"sum"_s)
        return format.aggregateText(metric.fieldPointer(), metric.op, 0).value_or(u"0"_s);
    return u"—"_s;
}

// Runs of white space become one space, so template indentation never shows; a single line
// break stays. Spaces and tabs at either end go.
QString tidiedLabel(const QString &rendered)
{
    QString tidied;
    tidied.reserve(rendered.size());
    for (qsizetype i = 0; i < rendered.size();) {
        qsizetype end = i;
        while (end < rendered.size() && rendered[end].isSpace())
            ++end;
        // A lone white space character is copied as it is, which is how a single line break
        // survives. "a\nb" stays the same, while "a \n  b" has a run of four and becomes "a b".
        if (end - i >= 2) {
            tidied += u' ';
            i = end;
        } else {
            tidied += rendered[i];
            ++i;
        }
    }
    return trimmedSpacesAndTabs(tidied);
}

// The value variable renders as nothing, since the number has its own row above, yet it still
// counts as true in conditions when there is number text. The label "{{value}} kg left" thus
// becomes "kg left", and the default label comes out empty, which leaves out the label row.
QString labelText(const DefNodeView &view, const QString &value)
{
    const Mustache::Parsed tokens = Mustache::tokens(view.text(u"label"_s).value_or(u"{{value}}"_s));
    if (!tokens)
        return QString();
    const DefContext &ctx = *view.ctx;
    const QString rendered = Mustache::render(
        *tokens,
        [&](const QString &name) { return name == u"value"_s ? QString() : ctx.displayText(name, nullptr); },
        [&](const QString &name) {
            return name == u"value"_s ? !value.isEmpty() : ctx.isTruthy(name, nullptr);
        });
    return tidiedLabel(rendered);
}

// A number, or a text that is one variable naming a number.
std::optional<double> goalOf(const DefNodeView &view)
{
    const JSONValue *goal = view.key(u"goal"_s);
    if (!goal)
        return std::nullopt;
    if (goal->isNumber())
        return goal->number();
    const std::optional<QString> path = Mustache::barePath(goal->string());
    if (!path)
        return std::nullopt;
    // The path is looked up without a row (nullptr), because a metric stands for a whole query.
    const std::optional<JSONValue> value = view.ctx->value(*path, nullptr);
    return value ? value->number() : std::nullopt;
}

// The bar's fraction, or none when no bar is drawn. A value that is not finite (a sum that
// overflowed) fills nothing.
std::optional<double> progressOf(const Metric &metric, const std::optional<double> &goal)
{
    // Written as a negated comparison so that a NaN goal is turned away together with zero and
    // negative goals, before the division below.
    if (!goal || !(*goal > 0))
        return std::nullopt;
    // A missing value counts as 0 for sums and counts, which then draw an empty bar. For other
    // operations, or with none, there is no bar.
    if (!metric.value && metric.op != u"sum"_s && metric.op != u"count"_s)
        return std::nullopt;
    const double value = metric.value.value_or(0);
    // Must come before the clamp: infinity would be clamped to a full bar, and NaN would pass
    // through it unchanged.
    if (!std::isfinite(value))
        return 0.0;
    // With a goal of 40, a value of 30 gives 0.75, 50 gives 1 and -5 gives 0.
    return std::clamp(value / *goal, 0.0, 1.0);
}

// The metric's number: 26 points, bold in the theme's design for numbers, or the reading font.
Font numberFont(const std::optional<QString> &design)
{
    if (design == u"serif"_s)
        return Font::system(numberSize, FontWeight::Bold, FontDesign::Serif);
    if (design == u"monospaced"_s)
        return Font::system(numberSize, FontWeight::Bold, FontDesign::Monospaced);
    if (design == u"rounded"_s)
        return Font::system(numberSize, FontWeight::Bold, FontDesign::Rounded);
    // The family name is used after registration reports success; otherwise the system font stands
    // in. Neither form asks for bold here.
    if (design == u"quattro"_s)
        return registerResourceFont() ? Font::custom(readingFontFamily(), numberSize)
                                      : Font::system(numberSize);
    return Font::system(numberSize, FontWeight::Bold);
}

QString goalText(double goal, const Metric &metric, const DefFormat &format)
{
    return format.valueText(JSONValue(goal), metric.fieldPointer(), {}).value_or(formatNumber(goal));
}

} // namespace

View metricView(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const Metric metric = metricOf(view);
    const QString value = valueText(metric, ctx.q.format);
    const QString label = labelText(view, value);
    const std::optional<double> goal = goalOf(view);

    std::vector<View> rows;
    if (!value.isEmpty()) {
        const auto fonts = ctx.def.theme.fonts.find(u"number"_s);
        // No entry for numbers in the theme leaves the design empty, which matches none of the
        // names in numberFont and ends at its bold system font.
        const std::optional<QString> design
            = fonts == ctx.def.theme.fonts.end() ? std::nullopt : std::optional<QString>(fonts->second);
        rows.push_back(Text(value).font(numberFont(design)).lineLimit(1).minimumScaleFactor(0.6));
    }
    if (!label.isEmpty())
        rows.push_back(Text(label).font(Font::system(14)).foregroundStyle(secondaryLabelColor()));
    // A fraction exists only when there is a goal, so *goal can be read further down without
    // another check.
    if (const std::optional<double> fraction = progressOf(metric, goal)) {
        const ColorPair &accent = ctx.def.accent;
        const QColor color = colorFromHex(view.scheme == Appearance::Dark ? accent.dark : accent.light);
        rows.push_back(
            ProgressBar { .fraction = *fraction, .color = color, .trackOpacity = 0.18 }.body().padding(
                EdgeInsets { .top = 8, .bottom = 4 }));
        rows.push_back(Text(u"of "_s + goalText(*goal, metric, ctx.q.format))
                           .font(Font::system(12, FontWeight::Medium))
                           .foregroundStyle(secondaryLabelColor()));
    }
    return DefTile { ctx, view.fillsCell }.body(
        VStack(std::move(rows)).alignment(HorizontalAlignment::Leading).spacing(4));
}

} // namespace vorn
