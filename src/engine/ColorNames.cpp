/*
 * Resolves a colour word to a light and dark pair by asking a fixed sequence of tables; the first
 * hit wins, so a theme name hides a built-in one. Fill colours come back as stored, while text
 * colours are adjusted for contrast unless their table already holds text tones.
 */
#include "engine/ColorNames.h"

#include "definitions/ColorContrast.h"
#include "definitions/Palettes.h"

namespace vorn::ColorNames {

namespace {

std::optional<ColorPair> lookup(const std::map<QString, ColorPair> &table, const QString &name)
{
    auto it = table.find(name);
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

// Light members darkened until they read on white, dark members lightened until they read
// on a near-black background.
ColorPair readable(const ColorPair &pair)
{
    return ColorPair { contrastAdjusted(pair.light, 0, 1.0), contrastAdjusted(pair.dark, 1, 0.012) };
}

} // namespace

std::optional<ColorPair> named(const QString &name, const DefTheme &theme)
{
    for (const auto *table : { &theme.colors, &accentPalette(), &statusPalette(), &systemPalette() }) {
        if (auto pair = lookup(*table, name))
            return pair;
    }
    return std::nullopt;
}

std::optional<ColorPair> textNamed(const QString &name, const DefTheme &theme)
{
    if (auto pair = lookup(theme.colors, name))
        return readable(*pair);
    // Returned as stored. A theme colour of the same name has already been found above, and is
    // adjusted.
    if (auto pair = lookup(accentTextPalette(), name))
        return pair;
    if (auto pair = lookup(statusPalette(), name))
        return readable(*pair);
    if (auto pair = lookup(systemPalette(), name))
        return readable(*pair);
    return std::nullopt;
}

} // namespace vorn::ColorNames
