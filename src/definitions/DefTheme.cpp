/*
 * Turns theme JSON into a `DefTheme` and maps its style names to numbers. Reading starts from the
 * default theme and overwrites only what parses, so one bad entry never costs the others.
 */
#include "definitions/DefTheme.h"

namespace vorn {

using namespace Qt::StringLiterals;

DefTheme DefTheme::fromJSON(const JSONValue *json)
{
    DefTheme theme;
    if (!json || !json->isObject())
        return theme;

    if (const JSONValue::Object *colors = (*json)[u"colors"_s].object()) {
        for (const auto &[name, value] : *colors) {
            std::optional<QString> light = value[u"light"_s].string();
            std::optional<QString> dark = value[u"dark"_s].string();
            // A colour needs both texts; with only "light" given, the name is left out of the map.
            if (light && dark)
                theme.colors.emplace(name, ColorPair { *std::move(light), *std::move(dark) });
        }
    }
    if (const JSONValue::Object *fonts = (*json)[u"fonts"_s].object()) {
        for (const auto &[role, value] : *fonts) {
            if (std::optional<QString> design = value.string())
                theme.fonts.emplace(role, *std::move(design));
        }
    }
    // Any text is kept, even a name the methods below don't know: corners of "oval" replaces
    // "soft", yet still gives radii of 22 and 16.
    if (std::optional<QString> corners = (*json)[u"corners"_s].string())
        theme.corners = *std::move(corners);
    if (std::optional<QString> density = (*json)[u"density"_s].string())
        theme.density = *std::move(density);
    theme.banner = (*json)[u"banner"_s].string();
    return theme;
}

double DefTheme::densityScale() const
{
    if (density == u"compact")
        return 0.75;
    if (density == u"airy")
        return 1.3;
    return 1;
}

double DefTheme::cornerRadius() const
{
    if (corners == u"square")
        return 8;
    if (corners == u"round")
        return 28;
    return 22;
}

double DefTheme::smallCornerRadius() const
{
    if (corners == u"square")
        return 4;
    if (corners == u"round")
        return 20;
    return 16;
}

} // namespace vorn
