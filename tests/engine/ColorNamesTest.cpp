/*
 * Checks how a colour name resolves to a pair of light and dark shades, and how the text variant
 * of that pair is changed until it reads on its background. The first test pins the lookup order
 * of `named`, from the theme to the built-in palettes. The second runs `textNamed` and measures
 * its result with the contrast helper. The luminance 1.0 stands for the light background and 0.012
 * for the dark one.
 */
#include "engine/ColorNames.h"

#include "EngineTestSupport.h"
#include "definitions/ColorContrast.h"
#include "definitions/Palettes.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The WCAG contrast of a "#RRGGBB" colour against a background luminance.
double contrast(const QString &hex, double against)
{
    // Offsets 1, 3 and 5 step over the "#" and take two hex digits each.
    const auto channel = [&](int at) { return hex.mid(at, 2).toInt(nullptr, 16) / 255.0; };
    const double y = relativeLuminance(channel(1), channel(3), channel(5));
    // The brighter side goes on top, so the ratio is never below 1: white against 1.0 gives 1,
    // black gives 1.05 / 0.05 = 21.
    return (std::max(y, against) + 0.05) / (std::min(y, against) + 0.05);
}

} // namespace

TEST(ColorNames, FillsFromThemeThenPalettes)
{
    DefTheme theme;
    theme.colors[QStringLiteral("blue")] = ColorPair { QStringLiteral("#112233"), QStringLiteral("#445566") };
    theme.colors[QStringLiteral("brand")]
        = ColorPair { QStringLiteral("#ABCDEF"), QStringLiteral("#123456") };

    EXPECT_EQ(ColorNames::named(QStringLiteral("blue"), theme), theme.colors[QStringLiteral("blue")]);
    EXPECT_EQ(ColorNames::named(QStringLiteral("brand"), theme), theme.colors[QStringLiteral("brand")]);
    EXPECT_EQ(
        ColorNames::named(QStringLiteral("blue"), DefTheme {}), accentPalette().at(QStringLiteral("blue")));
    EXPECT_EQ(ColorNames::named(QStringLiteral("success"), theme),
        (ColorPair { QStringLiteral("#16A34A"), QStringLiteral("#16A34A") }));
    EXPECT_EQ(ColorNames::named(QStringLiteral("red"), theme), systemPalette().at(QStringLiteral("red")));
    // Names match by exact case, so "Blue" misses although the theme holds "blue".
    for (const char *unknown : { "Blue", "nocolour", "" }) {
        EXPECT_FALSE(ColorNames::named(QString::fromUtf8(unknown), theme)) << unknown;
        EXPECT_FALSE(ColorNames::textNamed(QString::fromUtf8(unknown), theme)) << unknown;
    }
}

TEST(ColorNames, TextColoursReadOnLightAndDark)
{
    DefTheme theme;
    theme.colors[QStringLiteral("blue")] = ColorPair { QStringLiteral("#7FB2FF"), QStringLiteral("#1A2A40") };

    // A theme colour hides the accent text tone and is adjusted like any other.
    const auto themed = ColorNames::textNamed(QStringLiteral("blue"), theme);
    ASSERT_TRUE(themed);
    EXPECT_EQ(*themed,
        (ColorPair { contrastAdjusted(QStringLiteral("#7FB2FF"), 0, 1.0),
            contrastAdjusted(QStringLiteral("#1A2A40"), 1, 0.012) }));
    // Guards the comparison above, which would also hold if the adjustment returned its input.
    EXPECT_NE(themed->light, QStringLiteral("#7FB2FF"));
    EXPECT_EQ(ColorNames::textNamed(QStringLiteral("blue"), DefTheme {}),
        accentTextPalette().at(QStringLiteral("blue")));

    const auto success = ColorNames::textNamed(QStringLiteral("success"), DefTheme {});
    ASSERT_TRUE(success);
    // The green has a luminance near 0.27: about 3.3 on light, under the wanted 5, but about 5.1
    // on dark, so only the light shade moves.
    EXPECT_NE(success->light, QStringLiteral("#16A34A"));
    EXPECT_GE(contrast(success->light, 1.0), 5.0);
    EXPECT_EQ(success->dark, QStringLiteral("#16A34A"));

    const auto error = ColorNames::textNamed(QStringLiteral("error"), DefTheme {});
    ASSERT_TRUE(error);
    // This red reaches about 4.8 on light and 3.5 on dark, so both shades move.
    EXPECT_NE(error->light, QStringLiteral("#DC2626"));
    EXPECT_NE(error->dark, QStringLiteral("#DC2626"));
    EXPECT_GE(contrast(error->dark, 0.012), 5.0);

    const auto white = ColorNames::textNamed(QStringLiteral("white"), DefTheme {});
    ASSERT_TRUE(white);
    EXPECT_GE(contrast(white->light, 1.0), 5.0);
    EXPECT_EQ(white->dark, QStringLiteral("#FFFFFF"));
}
