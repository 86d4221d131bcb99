/*
 * Wraps drawn content in the looks its node asks for, each step around the result of the one
 * before. The order shows: the background comes after the padding, so its shape covers the padding
 * as well. A key that is missing or of the wrong type adds no wrapper.
 */
#include "board/node/DefModifiers.h"

#include "engine/ColorNames.h"

#include <cmath>
#include <limits>

namespace vorn {

namespace {

// A missing key and a value that is no string give the same answer, so callers need only one
// check.
std::optional<QString> keyText(const JSONValue &node, const QString &name)
{
    const JSONValue *value = node.find(name);
    return value ? value->string() : std::nullopt;
}

std::optional<double> keyNumber(const JSONValue &node, const QString &name)
{
    const JSONValue *value = node.find(name);
    return value ? value->number() : std::nullopt;
}

} // namespace

View DefModifiers::body(const View &content) const
{
    View view = content;
    if (const std::optional<int> lines = lineLimit())
        view = view.lineLimit(lines);
    if (const std::optional<QColor> color
        = ctx.namedColor(keyText(node, QStringLiteral("foregroundStyle")), scheme))
        view = view.foregroundStyle(AppearanceColor(*color));
    // A padding of 8 at a density of 0.75 gives 6 points; without the key the product is 0 and no
    // padding is added.
    const double padding
        = keyNumber(node, QStringLiteral("padding")).value_or(0) * ctx.def.theme.densityScale();
    if (padding != 0)
        view = view.padding(padding);
    if (const std::optional<AppearanceColor> color = backgroundColor())
        view = view.background(backgroundShape(*color));
    return view;
}

std::optional<AppearanceColor> DefModifiers::backgroundColor() const
{
    const std::optional<QString> name = keyText(node, QStringLiteral("background"));
    if (!name)
        return std::nullopt;
    // The two fills are matched before the colour names, so a theme colour called "card" or
    // "inset" would not be reached.
    if (*name == u"card")
        return cardFill();
    if (*name == u"inset")
        return secondaryFill();
    const std::optional<ColorPair> pair = ColorNames::named(*name, ctx.def.theme);
    if (!pair)
        return std::nullopt;
    // The pair is narrowed to the current scheme here, so a change of scheme needs the view built
    // again.
    return AppearanceColor(colorFromHex(scheme == Appearance::Dark ? pair->dark : pair->light));
}

View DefModifiers::backgroundShape(const AppearanceColor &color) const
{
    return RoundedRectangle(ctx.def.theme.smallCornerRadius(), color);
}

std::optional<int> DefModifiers::lineLimit() const
{
    // No limit is set without a number. 2.9 gives 2 lines, and 1e12 gives the largest int.
    const std::optional<double> lines = keyNumber(node, QStringLiteral("lineLimit"));
    if (!lines)
        return std::nullopt;
    // Clamped while still a double: converting a number beyond an int is undefined.
    return int(std::clamp(std::trunc(*lines), double(std::numeric_limits<int>::min()),
        double(std::numeric_limits<int>::max())));
}

} // namespace vorn
