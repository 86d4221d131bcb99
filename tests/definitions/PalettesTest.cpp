/*
 * Pins the names, sizes and sample colours of the built-in palettes, so that a renamed, dropped or
 * reordered entry fails a test.
 */
#include "definitions/Palettes.h"

#include "DefinitionTestSupport.h"

#include <QStringList>

using namespace vorn;

namespace {

// A std::map iterates in key order, so palettes with the same names give equal lists however their
// tables are written.
QStringList names(const std::map<QString, ColorPair> &palette)
{
    QStringList result;
    for (const auto &[name, pair] : palette)
        result.append(name);
    return result;
}

} // namespace

TEST(PalettesTest, AccentTablesShareTheirTwelveNames)
{
    EXPECT_EQ(accentPalette().size(), 12u);
    EXPECT_EQ(names(accentPalette()), names(accentTextPalette()));
    EXPECT_FALSE(accentPalette().contains(QStringLiteral("Blue")));
    EXPECT_FALSE(accentTextPalette().contains(QStringLiteral("Teal")));
    // An accent uses one colour for light and dark; the text palette may differ, as "forest" does
    // below.
    for (const auto &[name, pair] : accentPalette())
        EXPECT_EQ(pair.light, pair.dark) << name.toStdString();
    EXPECT_EQ(accentPalette().at(QStringLiteral("blue")),
        (ColorPair { QStringLiteral("#4A90D9"), QStringLiteral("#4A90D9") }));
    EXPECT_EQ(accentTextPalette().at(QStringLiteral("forest")),
        (ColorPair { QStringLiteral("#517853"), QStringLiteral("#608F63") }));
}

TEST(PalettesTest, StatusAndSystemNamesAreExactlyThoseListed)
{
    EXPECT_EQ(names(statusPalette()), (QStringList { QStringLiteral("error"), QStringLiteral("success") }));
    QStringList system = names(systemPalette());
    // The expected names are written in another order, so both lists are sorted the same way
    // before they are compared.
    system.sort();
    QStringList expected
        = QStringLiteral("red orange yellow green mint cyan purple pink brown gray black white")
              .split(QLatin1Char(' '));
    expected.sort();
    EXPECT_EQ(system, expected);
    EXPECT_EQ(systemPalette().at(QStringLiteral("red")),
        (ColorPair { QStringLiteral("#FF3B30"), QStringLiteral("#FF453A") }));
}

TEST(PalettesTest, SeriesColoursComeInOrder)
{
    // Series colours are picked by position and have no names, so their order matters.
    const std::vector<ColorPair> &series = seriesPalette();
    ASSERT_EQ(series.size(), 8u);
    EXPECT_EQ(series.front(), (ColorPair { QStringLiteral("#2A78D6"), QStringLiteral("#3987E5") }));
    EXPECT_EQ(series[5].light, series[5].dark);
    EXPECT_EQ(series.back(), (ColorPair { QStringLiteral("#E34948"), QStringLiteral("#E66767") }));
}
