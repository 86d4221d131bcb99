/*
 * Holds the fixed colour tables as function-local statics and hands out const references to them.
 * Each table is filled on the first call of its function, and later calls return the same object,
 * so callers can keep the reference instead of copying the table. The accent, status and system
 * tables share no colour name.
 */
#include "definitions/Palettes.h"

#include <algorithm>
#include <array>

namespace vorn {

namespace {

// For colours that don't change between light and dark; both halves get their own string.
ColorPair same(const char *color)
{
    return { QString::fromLatin1(color), QString::fromLatin1(color) };
}

// The light colour comes first; swapped arguments would still compile, as both are plain C
// strings.
ColorPair pair(const char *light, const char *dark)
{
    return { QString::fromLatin1(light), QString::fromLatin1(dark) };
}

} // namespace

const std::map<QString, ColorPair> &accentPalette()
{
    static const std::map<QString, ColorPair> palette {
        { QStringLiteral("blue"), same("#4A90D9") },
        { QStringLiteral("terracotta"), same("#E07A5F") },
        { QStringLiteral("sage"), same("#81B29A") },
        { QStringLiteral("amber"), same("#F2CC8F") },
        { QStringLiteral("plum"), same("#9C6B98") },
        { QStringLiteral("teal"), same("#5B9AA0") },
        { QStringLiteral("rose"), same("#C98A97") },
        { QStringLiteral("indigo"), same("#6C79B8") },
        { QStringLiteral("olive"), same("#A3A86B") },
        { QStringLiteral("slate"), same("#7D8CA3") },
        { QStringLiteral("cocoa"), same("#8D6E63") },
        { QStringLiteral("forest"), same("#5E8C61") },
    };
    return palette;
}

// Keep the names in step with `accentPalette`, or a name would have an accent but no text tone.
// The dark tone equals the accent for eight names; plum, indigo, cocoa and forest use a lighter
// one, such as #A3769F for plum where the accent is #9C6B98.
const std::map<QString, ColorPair> &accentTextPalette()
{
    static const std::map<QString, ColorPair> palette {
        { QStringLiteral("blue"), pair("#2770BC", "#4A90D9") },
        { QStringLiteral("terracotta"), pair("#C04625", "#E07A5F") },
        { QStringLiteral("sage"), pair("#497761", "#81B29A") },
        { QStringLiteral("amber"), pair("#976411", "#F2CC8F") },
        { QStringLiteral("plum"), pair("#8E5F8A", "#A3769F") },
        { QStringLiteral("teal"), pair("#46767B", "#5B9AA0") },
        { QStringLiteral("rose"), pair("#AE5064", "#C98A97") },
        { QStringLiteral("indigo"), pair("#5B69B0", "#7581BC") },
        { QStringLiteral("olive"), pair("#6E7243", "#A3A86B") },
        { QStringLiteral("slate"), pair("#607088", "#7D8CA3") },
        { QStringLiteral("cocoa"), pair("#86685E", "#9C7D72") },
        { QStringLiteral("forest"), pair("#517853", "#608F63") },
    };
    return palette;
}

const std::map<QString, ColorPair> &statusPalette()
{
    static const std::map<QString, ColorPair> palette {
        { QStringLiteral("success"), same("#16A34A") },
        { QStringLiteral("error"), same("#DC2626") },
    };
    return palette;
}

// Gray, black and white are the same in light and dark; the other nine names differ.
const std::map<QString, ColorPair> &systemPalette()
{
    static const std::map<QString, ColorPair> palette {
        { QStringLiteral("red"), pair("#FF3B30", "#FF453A") },
        { QStringLiteral("orange"), pair("#FF9500", "#FF9F0A") },
        { QStringLiteral("yellow"), pair("#FFCC00", "#FFD60A") },
        { QStringLiteral("green"), pair("#34C759", "#30D158") },
        { QStringLiteral("mint"), pair("#00C7BE", "#63E6E2") },
        { QStringLiteral("cyan"), pair("#32ADE6", "#64D2FF") },
        { QStringLiteral("purple"), pair("#AF52DE", "#BF5AF2") },
        { QStringLiteral("pink"), pair("#FF2D55", "#FF375F") },
        { QStringLiteral("brown"), pair("#A2845E", "#AC8E68") },
        { QStringLiteral("gray"), pair("#8E8E93", "#8E8E93") },
        { QStringLiteral("black"), pair("#000000", "#000000") },
        { QStringLiteral("white"), pair("#FFFFFF", "#FFFFFF") },
    };
    return palette;
}

const std::vector<ColorPair> &seriesPalette()
{
    // The lambda runs once, as the initialiser of the static, so the pairs are built a single
    // time.
    static const std::vector<ColorPair> palette = [] {
        static constexpr std::array light { "#2A78D6", "#EB6834", "#1BAF7A", "#EDA100", "#E87BA4", "#008300",
            "#4A3AA7", "#E34948" };
        static constexpr std::array dark { "#3987E5", "#D95926", "#199E70", "#C98500", "#D55181", "#008300",
            "#9085E9", "#E66767" };
        std::vector<ColorPair> pairs;
        // Light and dark are matched by position, so a new colour goes at the same index in both
        // arrays. The smaller size bounds the loop: both hold eight now, giving eight pairs, and
        // an extra entry in one array would be dropped.
        for (std::size_t i = 0; i < std::min(light.size(), dark.size()); ++i)
            pairs.push_back(pair(light[i], dark[i]));
        return pairs;
    }();
    return palette;
}

} // namespace vorn
