/*
 * Pins the colour helpers to exact values, from hex text through light and dark pairs to the OKLab
 * mix. The pair tests resolve each colour once per appearance, and the ink test checks bounds
 * rather than one fixed shade. The tests share no state and can run in any order.
 */
#include "renderer/Renderer.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vorn;

TEST(KitColors, HexColorValueReadsOneOptionalHashAndASignedHexNumber)
{
    struct Case
    {
        const char *text;
        std::int64_t value;
    };
    // Text that can't be read gives 0, the same value as black, so a caller can't tell the two
    // apart. The sign follows the hash: "#-1F" reads as -31. Past the signed range the result is
    // 0, not the nearest limit.
    const Case cases[] = {
        { "#4A90D9", 0x4A90D9 },
        { "4A90D9", 0x4A90D9 },
        { "#4a90d9", 0x4A90D9 },
        { "##4A90D9", 0 },
        { "", 0 },
        { "#", 0 },
        { "#4A90G9", 0 },
        { "#-1F", -0x1F },
        { "+ff", 0xFF },
        { "-", 0 },
        { " #FFF", 0 },
        { "#7FFFFFFFFFFFFFFF", std::numeric_limits<std::int64_t>::max() },
        { "#8000000000000000", 0 }, // beyond the signed range
        { "-8000000000000000", std::numeric_limits<std::int64_t>::min() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(hexColorValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(KitColors, DynamicColorTakesTheDarkValueOnlyInTheDarkAppearance)
{
    // The dark value comes first here, whereas the table in the next test lists light first.
    EXPECT_EQ(dynamicColor(Appearance::Dark, 0x161618, 0xF3F4F6), QColor(0x16, 0x16, 0x18));
    EXPECT_EQ(dynamicColor(Appearance::Light, 0x161618, 0xF3F4F6), QColor(0xF3, 0xF4, 0xF6));
}

TEST(KitColors, FixedPairsFollowTheAppearance)
{
    struct Case
    {
        // Brace initialisation keeps a temporary bound to this reference alive as long as the
        // array; a constructor taking the reference would not.
        const AppearanceColor &color;
        QColor light;
        QColor dark;
    };
    const Case cases[] = {
        { brandAccent(), QColor(254, 174, 0), QColor(254, 174, 0) },
        { onBrandAccent(), QColor(28, 28, 30), QColor(28, 28, 30) },
        { contrastInk(), QColor(255, 255, 255), QColor(0, 0, 0) },
        { cardFill(), QColor(0xF3, 0xF4, 0xF6), QColor(0x16, 0x16, 0x18) },
        { secondaryFill(), QColor(0xE8, 0xE9, 0xEC), QColor(0x26, 0x26, 0x2A) },
        { changeTint(), QColor(0x4A, 0x90, 0xD9), QColor(0x4A, 0x90, 0xD9) },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.color.resolve(Appearance::Light), c.light);
        EXPECT_EQ(c.color.resolve(Appearance::Dark), c.dark);
    }
    // Label colours need only differ between appearances, so their shades may change freely.
    EXPECT_NE(labelColor().resolve(Appearance::Light), labelColor().resolve(Appearance::Dark));
    EXPECT_NE(
        secondaryLabelColor().resolve(Appearance::Light), secondaryLabelColor().resolve(Appearance::Dark));
}

TEST(KitColors, ReadableInkLiesBetweenTheLabelColourAndTheHue)
{
    const AppearanceColor red(QColor(255, 0, 0));
    const QColor light = readableInk(red).resolve(Appearance::Light);
    const QColor dark = readableInk(red).resolve(Appearance::Dark);
    EXPECT_NE(light, QColor(255, 0, 0));
    EXPECT_NE(light, QColor(0, 0, 0));
    EXPECT_GT(light.red(), light.green());
    EXPECT_LT(light.red(), 255);
    // On dark the label colour is white, so the ink is a light red.
    EXPECT_GT(dark.green(), light.green());
    // White and the hue both have red at 255, so only green and blue may rise.
    EXPECT_EQ(dark.red(), 255);
    // OKLab ends: 0 and 1 give the two colours back.
    EXPECT_EQ(mixOklab(QColor(10, 200, 30), QColor(250, 20, 90), 0).rgb(), QColor(10, 200, 30).rgb());
    // Comparing rgb() checks eight bits a channel and ignores alpha, where QColor's own equality
    // would also see finer rounding from the conversion.
    EXPECT_EQ(mixOklab(QColor(10, 200, 30), QColor(250, 20, 90), 1).rgb(), QColor(250, 20, 90).rgb());
}
