/*
 * Checks the modifiers a node can carry: padding, background, corner radius, line limit,
 * foreground colour and font. Most tests parse a small JSON node, build its view against the
 * fixture deck or a themed variant of it, and then read laid-out frames or rendered pixels. The
 * line limit and font tests skip the drawing and ask the reading method for its value. Bad input
 * is part of the tables, since values of the wrong JSON type must be ignored and extreme numbers
 * bounded.
 */
#include "BoardTestSupport.h"
#include "ViewTreeSupport.h"
#include "renderer/node/ShapeNode.h"
#include "renderer/node/TextNode.h"

#include <limits>

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;
using vorn::testing::nodesOf;

namespace {

// The fixture deck drawn with a theme member changed.
DeckRenderContext themed(const char *member, const char *value)
{
    // Both levels are copied, changed and put back from the inside out, so the shared fixture
    // definition stays as it was. The value is stored as a JSON string, which suits the named
    // settings used here.
    JSONValue::Object definition = *boardDefinition().object();
    JSONValue::Object theme = *definition.at(u"theme"_s).object();
    theme.insert_or_assign(QString::fromUtf8(member), JSONValue(QString::fromUtf8(value)));
    definition.insert_or_assign(u"theme"_s, JSONValue(std::move(theme)));
    return boardContext(boardDeck(JSONValue(std::move(definition))));
}

Environment inScheme(Appearance scheme)
{
    Environment environment;
    environment.appearance = scheme;
    return environment;
}

// A stack holding only a spacer: no width of its own, so its background shows its padding.
const char *paddedStack(const char *padding, const char *background = "brand")
{
    // The static string keeps the returned pointer valid after the call, but the next call
    // overwrites it. Callers therefore have to parse the text before asking for another stack.
    static std::string node;
    // The padding goes in as raw JSON, so a caller can pass 10 for a number or "10" with its
    // quotes for a string.
    node = std::string(R"({"type": "VStack", "children": [{"type": "Spacer"}], )") + R"("padding": )"
        + padding + R"(, "background": ")" + background + R"("})";
    return node.c_str();
}

TEST(DefModifiers, PadsByTheThemesDensity)
{
    // The width is twice the scaled padding: 10 becomes 7.5, 10 or 13 points a side. A padding
    // given as a string counts as none, yet the background is still drawn, at zero width.
    const struct
    {
        const char *density;
        const char *padding;
        double width;
    } cases[] = {
        { "compact", "10", 15 },
        { "regular", "10", 20 },
        { "airy", "10", 26 },
        { "airy", "\"10\"", 0 },
    };
    for (const auto &c : cases) {
        const View view = boardNodeView(
            parsed(paddedStack(c.padding)), 0, Appearance::Light, themed("density", c.density))
                              .body();
        layoutView(view, QSizeF(200, 100));
        const std::vector<ShapeNode *> shapes = nodesOf<ShapeNode>(view.node());
        ASSERT_EQ(shapes.size(), 1u) << c.density;
        EXPECT_DOUBLE_EQ(shapes[0]->layout.frame.width(), c.width) << c.density << " " << c.padding;
        EXPECT_DOUBLE_EQ(shapes[0]->layout.frame.height(), 100) << c.density;
    }
}

TEST(DefModifiers, FillsTheCardBackgroundByAppearanceAndThemeColoursByScheme)
{
    // "card" and "inset" have fixed colours for each appearance, while "brand" comes from the
    // theme's light and dark pair.
    const struct
    {
        const char *background;
        Appearance scheme;
        QColor color;
    } cases[] = {
        { "card", Appearance::Light, QColor(0xF3, 0xF4, 0xF6) },
        { "card", Appearance::Dark, QColor(0x16, 0x16, 0x18) },
        { "inset", Appearance::Light, QColor(0xE8, 0xE9, 0xEC) },
        { "inset", Appearance::Dark, QColor(0x26, 0x26, 0x2A) },
        { "brand", Appearance::Light, QColor(0x11, 0x22, 0x33) },
        { "brand", Appearance::Dark, QColor(0x44, 0x55, 0x66) },
        { "red", Appearance::Dark, QColor(0xFF, 0x45, 0x3A) },
    };
    for (const auto &c : cases) {
        const View view = boardNodeView(parsed(paddedStack("20", c.background)), 0, c.scheme).body();
        // The scheme is given twice, to the node view that picks the colour and to the environment
        // that renders it, and the two have to agree.
        const QImage image = renderImage(view, QSizeF(100, 100), inScheme(c.scheme));
        EXPECT_EQ(image.pixelColor(50, 50), c.color) << c.background;
    }
}

TEST(DefModifiers, DrawsNoBackgroundForAnUnknownName)
{
    // Background names are matched by exact case, so "Card" is as unknown as a made-up name.
    for (const char *name : { "Card", "no such colour" }) {
        const View view = boardNodeView(parsed(paddedStack("20", name))).body();
        layoutView(view, QSizeF(100, 100));
        EXPECT_TRUE(nodesOf<ShapeNode>(view.node()).empty()) << name;
    }
}

TEST(DefModifiers, RoundsTheBackgroundByTheThemesSmallRadius)
{
    const View view
        = boardNodeView(parsed(paddedStack("20")), 0, Appearance::Light, themed("corners", "square")).body();
    // The padding makes the stack 40 points wide, centred in 100, so its left edge lies at x = 30.
    const QImage image = renderImage(view, QSizeF(100, 100));
    // Square corners (4 points) leave the corner pixel clear and the one 4 points in filled.
    EXPECT_EQ(image.pixelColor(30, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(34, 4), QColor(0x11, 0x22, 0x33));
}

TEST(DefModifiers, LimitsLinesByATruncatedNumberKeptWithinAnInt)
{
    const DeckRenderContext rendered = boardContext();
    // Fractions are cut toward zero, so −2.9 gives −2 and not −3. Numbers beyond an int stop at
    // its limits, and a string sets no limit.
    const struct
    {
        const char *node;
        std::optional<int> lines;
    } cases[] = {
        { R"({"lineLimit": 2.9})", 2 },
        { R"({"lineLimit": -2.9})", -2 },
        { R"({"lineLimit": "2"})", std::nullopt },
        { R"({})", std::nullopt },
        { R"({"lineLimit": 1e300})", std::numeric_limits<int>::max() },
        { R"({"lineLimit": -1e300})", std::numeric_limits<int>::min() },
    };
    for (const auto &c : cases) {
        const JSONValue node = parsed(c.node);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((DefModifiers { node, *rendered.ctx, Appearance::Light }.lineLimit()), c.lines) << c.node;
    }
}

TEST(DefModifiers, ColoursTheForegroundByNameOrLeavesItInherited)
{
    const DeckRenderContext rendered = boardContext();
    // The nodes share one context, so the expected tint can be taken from the same definition that
    // coloured the text.
    const auto foreground = [&](const char *node) {
        const View view = boardNodeView(parsed(node), 0, Appearance::Light, rendered).body();
        layoutView(view, QSizeF(300, 100));
        return nodesOf<TextNode>(view.node()).at(0)->environment().foreground;
    };
    EXPECT_EQ(foreground(R"({"type": "Text", "text": "x", "foregroundStyle": "tint"})"),
        AppearanceColor(colorFromHex(rendered.ctx->def.accentText.light)));
    EXPECT_EQ(foreground(R"({"type": "Text", "text": "x", "foregroundStyle": "nothing"})"), std::nullopt);
}

TEST(DefNodeViewFont, ScalesStylesAndKeepsServerFactorsWithinBounds)
{
    const auto font = [](const char *node) { return boardNodeView(parsed(node)).fontFor(TextStyle::Body); };
    // title3 takes the theme's serif title design.
    EXPECT_EQ(font(R"({"font": "title3", "x-scale": 2})"),
        Font::system(40, FontWeight::Regular, FontDesign::Serif));
    // A scaled font becomes a system font of a fixed size, here 17 × 1.5 = 25.5, and keeps the
    // style's weight. Without a scale it stays a named style.
    EXPECT_EQ(font(R"({"font": "headline", "x-scale": 1.5})"), Font::system(25.5, FontWeight::Semibold));
    EXPECT_EQ(font(R"({"font": "headline"})"), Font::style(TextStyle::Headline));
    // The fixture theme draws its title role in serif.
    EXPECT_EQ(font(R"({"font": "largeTitle"})"), Font::style(TextStyle::LargeTitle, FontDesign::Serif));
    // With no "font", the style passed to `fontFor` is used, and "fontWeight" leaves that result
    // unchanged.
    EXPECT_EQ(font(R"({"fontWeight": "heavy"})"), Font::style(TextStyle::Body));
    EXPECT_EQ(font(R"({"x-scale": "2"})"), Font::style(TextStyle::Body));
    // The resulting size is held between 1 and 1000 points, so zero, negative and vanishing
    // factors end at 1.
    EXPECT_DOUBLE_EQ(font(R"({"x-scale": 1e300})").size(), 1000);
    EXPECT_DOUBLE_EQ(font(R"({"x-scale": -3})").size(), 1);
    EXPECT_DOUBLE_EQ(font(R"({"x-scale": 0})").size(), 1);
    EXPECT_DOUBLE_EQ(font(R"({"font": "caption2", "x-scale": 1e-300})").size(), 1);
}

} // namespace
