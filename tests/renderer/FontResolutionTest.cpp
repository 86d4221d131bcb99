/*
 * Checks how a font name, weight, design, scale and theme combine into one Font in resolveFont. A
 * missing or unknown name falls back to the style the caller passes, and an unknown weight or
 * design leaves the style's own. At scale 1 the result stays a text style, while another scale
 * turns it into a system font of a computed size. The reading font is the exception: it is a
 * custom font of explicit size at either scale, and has to be registered first.
 */
#include "definitions/DefTheme.h"
#include "renderer/Renderer.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Lets the case tables write nullptr for a value that is not given, which is different from an
// empty string.
std::optional<QString> text(const char *value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

DefTheme themeWithFonts(std::map<QString, QString> fonts)
{
    DefTheme theme;
    theme.fonts = std::move(fonts);
    return theme;
}

} // namespace

TEST(FontResolution, TextStyleNamesAreExact)
{
    EXPECT_EQ(textStyleNamed(QStringLiteral("largeTitle")), TextStyle::LargeTitle);
    EXPECT_EQ(textStyleNamed(QStringLiteral("caption2")), TextStyle::Caption2);
    // Matching minds the case, so a capital first letter names no style.
    EXPECT_EQ(textStyleNamed(QStringLiteral("LargeTitle")), std::nullopt);
    EXPECT_EQ(textStyleNamed(std::nullopt), std::nullopt);
    EXPECT_EQ(fontRoles().at(QStringLiteral("title3")), QStringLiteral("title"));
    EXPECT_EQ(fontRoles().count(QStringLiteral("body")), 0u);
}

TEST(FontResolution, ScaleWeightAndDesignFollowTheStyleAndTheTheme)
{
    struct Case
    {
        const char *font;
        const char *weight;
        const char *design;
        double scale;
        std::map<QString, QString> themeFonts;
        Font expected;
    };
    // Scaled sizes are the style's size times the scale: 20 × 2 = 40 for title3, 17 × 1.5 = 25.5
    // for headline, 17 × 2 = 34 for body. The scaled headline has to carry its semibold weight
    // explicitly, because it no longer refers to the style. In the callout case both theme entries
    // are set, to show that the body one is picked.
    const Case cases[] = {
        { "title3", nullptr, nullptr, 2, {}, Font::system(40) },
        { "headline", nullptr, nullptr, 1.5, {}, Font::system(25.5, FontWeight::Semibold) },
        { "headline", nullptr, nullptr, 1, {}, Font::style(TextStyle::Headline) },
        { "largeTitle", nullptr, nullptr, 1, { { QStringLiteral("title"), QStringLiteral("serif") } },
            Font::style(TextStyle::LargeTitle, FontDesign::Serif) },
        { "callout", nullptr, nullptr, 1,
            { { QStringLiteral("title"), QStringLiteral("serif") },
                { QStringLiteral("body"), QStringLiteral("rounded") } },
            Font::style(TextStyle::Callout, FontDesign::Rounded) },
        { nullptr, nullptr, "monospaced", 2, {},
            Font::system(34, FontWeight::Regular, FontDesign::Monospaced) },
        { "body", "bold", nullptr, 1, {}, Font::style(TextStyle::Body).weight(FontWeight::Bold) },
        { "body", "heavy", nullptr, 1, {}, Font::style(TextStyle::Body) },
        { "body", "Bold", nullptr, 1, {}, Font::style(TextStyle::Body) },
        { "nonsense", nullptr, "Serif", 1, {}, Font::style(TextStyle::Body) },
    };
    for (const Case &c : cases) {
        const Font font = resolveFont(text(c.font), text(c.weight), text(c.design), c.scale,
            themeWithFonts(c.themeFonts), TextStyle::Body);
        EXPECT_EQ(font, c.expected) << (c.font ? c.font : "-") << " " << (c.design ? c.design : "-");
    }
}

TEST(FontResolution, ReadingFontIsRegisteredOnceAndUsedForTheQuattroDesign)
{
    // The rest of the test needs the family to be present, so a failure ends it here. Registering
    // again reports success as well.
    ASSERT_TRUE(registerResourceFont());
    EXPECT_TRUE(registerResourceFont());
    EXPECT_FALSE(readingFontFamily().isEmpty());

    const Font plain = resolveFont(
        std::nullopt, std::nullopt, QStringLiteral("quattro"), 1, DefTheme {}, TextStyle::Callout);
    EXPECT_EQ(plain, Font::custom(readingFontFamily(), 16));
    const Font scaled = resolveFont(QStringLiteral("title3"), QStringLiteral("bold"),
        QStringLiteral("quattro"), 2, DefTheme {}, TextStyle::Body);
    // The size is again 20 × 2 = 40, and the weight is applied on top of the custom font.
    EXPECT_EQ(scaled, Font::custom(readingFontFamily(), 40).weight(FontWeight::Bold));
    // QFontInfo reports the family Qt really matched, so a silent substitution would show here.
    EXPECT_EQ(QFontInfo(toQFont(plain, {})).family(), readingFontFamily());
}
