/*
 * Makes the kit's colours as pairs for light and dark surfaces, and reads hexadecimal colour text.
 * Each getter builds its pair in a function-local static on the first call and returns a reference
 * to it, valid until the program ends. The change tint is derived from the accent palette as it
 * stands at that first call.
 */
#include "renderer/kit/KitColors.h"

#include "definitions/HexDigit.h"
#include "definitions/Palettes.h"

#include <limits>

namespace vorn {

namespace {

// Bits above the low 24 are ignored: 0x4A90D9 gives 74, 144, 217.
QColor rgb(std::uint32_t value)
{
    return QColor(int((value >> 16) & 255), int((value >> 8) & 255), int(value & 255));
}

// The arguments come dark first, but the pair is built light first; swapping either order would
// exchange the two appearances.
AppearanceColor appearanceColor(std::uint32_t dark, std::uint32_t light)
{
    return { dynamicColor(Appearance::Light, dark, light), dynamicColor(Appearance::Dark, dark, light) };
}

} // namespace

QColor dynamicColor(Appearance appearance, std::uint32_t dark, std::uint32_t light)
{
    return rgb(appearance == Appearance::Dark ? dark : light);
}

std::int64_t hexColorValue(const QString &text)
{
    QStringView digits(text);
    if (digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    // The sign is looked for after the "#", so "#-1F" is read as -31, while "-#1F" gives 0.
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return 0;
    // Accumulate toward the sign so that the most negative 64-bit value still fits.
    std::int64_t value = 0;
    for (QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return 0;
        if (negative) {
            // Tested before multiplying, since signed overflow is undefined. Sixteen digits
            // "-8000000000000000" just fit; ending in 1 instead, the limit truncates to one above
            // the value and the result is 0.
            if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 16)
                return 0;
            value = value * 16 - digit;
        } else {
            if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 16)
                return 0;
            value = value * 16 + digit;
        }
    }
    return value;
}

const AppearanceColor &brandAccent()
{
    static const AppearanceColor color(QColor(254, 174, 0));
    return color;
}

const AppearanceColor &onBrandAccent()
{
    static const AppearanceColor color(QColor(28, 28, 30));
    return color;
}

// The label colours follow the platform conventions for text on light and dark surfaces.
const AppearanceColor &labelColor()
{
    static const AppearanceColor color(QColor(0, 0, 0), QColor(255, 255, 255));
    return color;
}

const AppearanceColor &secondaryLabelColor()
{
    static const AppearanceColor color(QColor(60, 60, 67, 153), QColor(235, 235, 245, 153));
    return color;
}

const AppearanceColor &separatorColor()
{
    static const AppearanceColor color(QColor(60, 60, 67, 74), QColor(84, 84, 88, 153));
    return color;
}

const AppearanceColor &contrastInk()
{
    // Black on dark and white on light, the reverse of labelColor, so it can be read on a fill of
    // that colour.
    static const AppearanceColor color = appearanceColor(0x000000, 0xFFFFFF);
    return color;
}

const AppearanceColor &cardFill()
{
    static const AppearanceColor color = appearanceColor(0x161618, 0xF3F4F6);
    return color;
}

const AppearanceColor &secondaryFill()
{
    static const AppearanceColor color = appearanceColor(0x26262A, 0xE8E9EC);
    return color;
}

const AppearanceColor &changeTint()
{
    static const AppearanceColor color = [] {
        const auto &palette = accentPalette();
        const auto blue = palette.find(QStringLiteral("blue"));
        if (blue == palette.end())
            return appearanceColor(0x4A90D9, 0x4A90D9);
        // The mask keeps the low 24 bits, also of a negative value. A text that cannot be parsed
        // is 0 and so becomes black.
        return appearanceColor(std::uint32_t(hexColorValue(blue->second.dark) & 0xFFFFFF),
            std::uint32_t(hexColorValue(blue->second.light) & 0xFFFFFF));
    }();
    return color;
}

} // namespace vorn
