/*
 * Holds the rules that node builders share: how a colour follows the scheme, where a tag gets its
 * tone, how numbers become stars or a bar's fill, and what a pressed button does. The functions
 * keep no state and work from the arguments they are given. For a bar, progressRange() first reads
 * the bounds and progressFraction() then places the value between them.
 */
#include "board/node/NodeParts.h"

#include "board/layout/LucideIcon.h"
#include "engine/Mustache.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

AppearanceColor schemeColor(const ColorPair &pair, Appearance scheme)
{
    return AppearanceColor(colorFromHex(scheme == Appearance::Dark ? pair.dark : pair.light));
}

std::vector<View> iconLabel(const DefNodeView &view, const std::optional<QString> &icon)
{
    std::vector<View> parts;
    if (icon)
        parts.push_back(LucideIcon { *icon, 15, 1 }.body());
    parts.push_back(Text(view.ctx->resolveText(view.key(QStringLiteral("title")), view.rowPointer())));
    return parts;
}

std::optional<View> imageCountBadge(qsizetype count)
{
    if (count < 2)
        return std::nullopt;
    // The order of the paddings matters: those before the background widen the capsule around the
    // number, and the last one keeps the capsule away from the picture's edge.
    return Text(QString::number(count))
        .font(Font::system(11, FontWeight::Bold))
        .foregroundStyle(AppearanceColor(Qt::white))
        .padding(EdgeInsets::horizontal(4))
        .padding(EdgeInsets::vertical(4))
        .background(Capsule(AppearanceColor(Qt::black).opacity(0.55)))
        .padding(4);
}

std::optional<QString> tagTone(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    // The option's tone needs every link of this chain: a text bound to a path, a known field, a
    // string value and an option with a tone. If one is absent, the node's own "tone" is used.
    if (const std::optional<QString> path
        = ctx.sourcePath(view.key(QStringLiteral("text")), view.rowPointer())) {
        const std::optional<DefField> field = ctx.field(*path, view.rowPointer());
        const std::optional<JSONValue> value = ctx.value(*path, view.rowPointer());
        const std::optional<QString> text = value ? value->string() : std::nullopt;
        if (field && text) {
            if (const std::optional<DefOption> option = field->option(*text); option && option->tone)
                return option->tone;
        }
    }
    return view.text(QStringLiteral("tone"));
}

int ratingStars(double value)
{
    // Rounded and bounded while still a double: a huge value must not overflow the conversion.
    const double rounded = std::isnan(value) ? 0 : std::round(value);
    // So 2.5 gives 3, 7 gives 5 and -2 gives 0.
    return int(std::clamp(rounded, 0.0, 5.0));
}

ProgressRange progressRange(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const JSONValue *in = view.key(QStringLiteral("in"));
    // Only a gauge reads "in", and only as a pair; anything else falls through to "total". Each
    // bound has its own default, so a pair whose first entry is a text and whose second is 10
    // gives 0 to 10.
    if (view.type() == u"Gauge" && in && in->array() && in->array()->size() == 2) {
        const JSONValue::Array &bounds = *in->array();
        return { bounds[0].number().value_or(0), bounds[1].number().value_or(1) };
    }
    // A total of zero or less falls back to 0 to 1, which keeps the width of the range positive.
    const auto upTo = [](double total) { return total > 0 ? ProgressRange { 0, total } : ProgressRange {}; };
    if (const std::optional<double> total = view.number(QStringLiteral("total")))
        return upTo(*total);
    if (const std::optional<QString> total = view.text(QStringLiteral("total"))) {
        // A text total counts only as a single variable, whose value is then read for the row.
        const QString path = Mustache::barePath(total).value_or(QString());
        if (const std::optional<JSONValue> value = ctx.value(path, view.rowPointer());
            value && value->number())
            return upTo(*value->number());
    }
    return {};
}

double progressFraction(double value, ProgressRange range)
{
    double fraction = (value - range.lower) / (range.upper - range.lower);
    // Equal bounds divide by zero: 5 in 5 to 5 is not a number and reads as full, 4 goes to minus
    // infinity and ends at 0, and 6 goes to infinity and ends at 1. The isnan test is needed
    // because comparisons with such a value are false.
    if (std::isnan(fraction) || fraction > 1)
        fraction = 1;
    return fraction < 0 ? 0 : fraction;
}

void performAction(const DefContext &ctx, const DefRow *row, const JSONValue::Object &action)
{
    const auto member = [&action](const char *name) -> const JSONValue * {
        auto found = action.find(QString::fromLatin1(name));
        return found != action.end() ? &found->second : nullptr;
    };
    // Opening the form takes precedence: an action that also has "set" changes no fields. Any
    // other "open" value is passed over and "set" is tried.
    if (const JSONValue *open = member("open"); open && open->string() == u"form") {
        const JSONValue *kind = member("kind");
        ctx.openForm(kind ? kind->string() : std::nullopt);
        return;
    }
    const JSONValue *set = member("set");
    // Fields can be set only on a row, so without one the press has no effect.
    if (set && set->object() && row)
        ctx.setFields(*row, *set->object());
}

} // namespace vorn
