#include "definitions/ColorContrast.h"

#include "DefinitionTestSupport.h"

using namespace vorn;

namespace {

constexpr double white = 1.0;
constexpr double nearBlack = 0.012;

} // namespace

TEST(ColorContrastTest, MixesUntilReadableOrGivesBackWhatItCannotRead)
{
    struct Case
    {
        const char *color;
        double toward;
        double against;
        const char *expected;
    };
    const Case cases[] = {
        // Eleven steps toward black on white; already readable on near-black.
        { "#4A90D9", 0, white, "#3A70A9" },
        { "#4A90D9", 1, nearBlack, "#4A90D9" },
        // Black on near-black takes 28 steps toward white; white on white darkens.
        { "#000000", 1, nearBlack, "#8F8F8F" },
        { "#000000", 0, white, "#000000" },
        { "#FFFFFF", 0, white, "#6B6B6B" },
        // Readable texts come back normalised: "#" and upper-case digits.
        { "4a90d9", 1, nearBlack, "#4A90D9" },
        { "#4a90d9", 1, nearBlack, "#4A90D9" },
        // A sign is part of a base-16 reading; a negative value gives its two's complement.
        { "+12345", 0, white, "#012345" },
        { "-00001", 1, nearBlack, "#FFFFFF" },
        // Anything else is not six hexadecimal digits and comes back as written.
        { "#abc", 0, white, "#abc" },
        { "abc", 0, white, "abc" },
        { "0x1234", 0, white, "0x1234" },
        { " 12345", 0, white, " 12345" },
        { "12345 ", 0, white, "12345 " },
        { "+-1234", 0, white, "+-1234" },
        { "+", 0, white, "+" },
        { "##4A90D9", 0, white, "##4A90D9" },
        { "#GGGGGG", 0, white, "#GGGGGG" },
        { "", 0, white, "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            contrastAdjusted(QString::fromUtf8(c.color), c.toward, c.against), QString::fromUtf8(c.expected))
            << c.color << " toward " << c.toward;
    }
}

TEST(ColorContrastTest, StopsAtTheTargetWhenNoMixReadsWell)
{
    // No grey reaches 5:1 against its own extreme: after 50 steps the target itself comes back.
    EXPECT_EQ(contrastAdjusted(QStringLiteral("#808080"), 1, white), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(contrastAdjusted(QStringLiteral("#404040"), 0, 0.0), QStringLiteral("#000000"));
}

TEST(ColorContrastTest, RelativeLuminanceFollowsWcag)
{
    EXPECT_DOUBLE_EQ(relativeLuminance(1, 1, 1), 1.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(0, 0, 0), 0.0);
    // Below the knee a channel is linear; above it the power curve applies.
    EXPECT_DOUBLE_EQ(relativeLuminance(0.03928, 0, 0), 0.2126 * 0.03928 / 12.92);
    EXPECT_NEAR(relativeLuminance(0, 0.5, 0), 0.7152 * 0.21404114048223255, 1e-12);
}
