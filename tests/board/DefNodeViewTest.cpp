#include "BoardTestSupport.h"
#include "ViewTreeSupport.h"
#include "renderer/node/TextNode.h"
#include "renderer/text/ShapedText.h"

using namespace vorn;
using namespace Qt::StringLiterals;
using namespace vorn::test;
using vorn::testing::nodesOf;

namespace {

bool blank(const char *node, std::optional<std::size_t> card = 0)
{
    const DeckRenderContext rendered = boardContext();
    return rendered.ctx->isBlank(parsed(node), card ? rendered.rowAt(*card).get() : nullptr);
}

// The lines of every text a node draws, laid out in 600 × 400 points.
QStringList drawnTexts(const View &view)
{
    layoutView(view, QSizeF(600, 400));
    QStringList texts;
    for (TextNode *text : nodesOf<TextNode>(view.node())) {
        const auto shaped = text->shapedInFrame();
        for (int line = 0; line < shaped->lineCount(); ++line)
            texts.append(shaped->lineText(line));
    }
    return texts;
}

QStringList drawnTexts(const char *node, std::optional<std::size_t> card = 0)
{
    return drawnTexts(boardNodeView(parsed(node), card).body());
}

TEST(DefNodeBlankTest, DecidesByTypeAndRow)
{
    const struct
    {
        const char *node;
        std::optional<std::size_t> card;
        bool blank;
    } cases[] = {
        { R"([1])", 0, true },
        { R"({})", 0, true },
        { R"({"type": "Paragraph", "text": "x"})", 0, true },
        { R"({"type": 3})", 0, true },
        { R"({"type": "Text", "text": "{{title}}"})", 0, false },
        { R"({"type": "Text", "text": "{{title}}"})", 2, true },
        { R"({"type": "Text", "text": " \t{{empty}}"})", 0, true },
        { R"({"type": "Text", "text": "\n"})", 0, false },
        { R"({"type": "Text", "text": "{{hours}}\u0000{{absent}}", "x-join": true})", 0, false },
        { R"({"type": "Text", "text": "{{absent}}\u0000{{gone}}", "x-join": true})", 0, true },
        { R"({"type": "Label", "title": "{{absent}}"})", 0, true },
        { R"({"type": "Image", "source": "{{photo}}"})", 0, false },
        { R"({"type": "Image", "source": "{{photo}}"})", 1, true },
        { R"({"type": "LabeledContent", "value": "{{mood}}"})", 0, false },
        { R"({"type": "LabeledContent", "value": "{{mood}}"})", 2, false },
        { R"({"type": "LabeledContent", "value": "{{absent}}"})", 2, true },
        { R"({"type": "LabeledContent", "value": "{{mood}}"})", std::nullopt, true },
        { R"({"type": "Rating", "value": "{{hours}}"})", 0, false },
        { R"({"type": "Gauge", "value": "{{title}}"})", 0, true },
        { R"({"type": "ProgressView"})", 0, true },
        { R"({"type": "Link", "destination": "{{photo}}"})", 0, false },
        { R"({"type": "Link", "destination": "https://vorn.example"})", 0, true },
        { R"({"type": "Tag", "text": "{{status}}"})", 0, false },
        { R"({"type": "Tag", "text": "{{status}}"})", 1, true },
        { R"({"type": "Checklist", "field": "tags"})", 0, false },
        { R"({"type": "Checklist", "field": "none"})", 0, true },
        { R"({"type": "Checklist", "field": "tags"})", std::nullopt, true },
        { R"({"type": "Body"})", 0, true },
        { R"({"type": "VornDateBadge", "value": "{{day}}"})", 0, false },
        { R"({"type": "VornTime"})", 0, true },
        { R"({"type": "VornTime", "value": "{{day}}"})", 0, false },
        { R"({"type": "Spacer"})", std::nullopt, false },
        { R"({"type": "Table"})", std::nullopt, false },
        { R"({"type": "Button"})", std::nullopt, false },
        { R"({"type": "VStack"})", 0, true },
        { R"({"type": "VStack", "children": [{"type": "Spacer"}]})", 0, false },
        { R"({"type": "HStack", "children": [{"type": "Spacer"}, {"type": "Text", "text": "{{empty}}"}]})", 0,
            true },
        { R"({"type": "HStack", "children": [{"type": "Spacer"}, {"type": "Divider"}]})", 0, false },
        { R"({"type": "Section", "header": "x", "children": [{"type": "Text"}]})", 0, true },
        { R"({"type": "Text", "text": "x", "if": "zero"})", 0, false },
        { R"({"type": "Text", "text": "x", "if": "empty"})", 0, true },
        { R"({"type": "Text", "text": "x", "if": "^empty"})", 0, false },
        { R"({"type": "Text", "text": "x", "if": "^tags"})", 0, true },
        { R"({"type": "Text", "text": "x", "if": "^none"})", 0, false },
        { R"({"type": "Text", "text": "x", "if": true})", 0, false },
        { R"({"type": "Text", "text": "x", "if": "board.goal"})", std::nullopt, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(blank(c.node, c.card), c.blank) << c.node;
}

TEST(DefNodeBlankTest, ADateBadgeIsBlankInDaySections)
{
    DeckRenderContext rendered = boardContext();
    auto ctx = std::make_shared<DefContext>(*rendered.ctx);
    ctx->daySection = true;
    EXPECT_TRUE(
        ctx->isBlank(parsed(R"({"type": "VornDateBadge", "value": "{{day}}"})"), rendered.rowAt(0).get()));
}

TEST(DefNodeView, AStackOfBlankChildrenDrawsNothingNotEvenItsPaddingOrBackground)
{
    const View view = boardNodeView(parsed(R"({"type": "VStack", "padding": 20, "background": "brand",
        "children": [{"type": "Text", "text": "{{absent}}"}, {"type": "Image", "source": "{{absent}}"}]})"))
                          .body();
    const QImage image = renderImage(view, QSizeF(100, 100));
    for (int y = 0; y < image.height(); y += 10) {
        for (int x = 0; x < image.width(); x += 10)
            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
    }
}

TEST(DefNodeView, DrawsTemplatedTextsAndSkipsBlankChildren)
{
    EXPECT_EQ(drawnTexts(R"({"type": "VStack", "children": [
        {"type": "Text", "text": "{{title}}"}, {"type": "Text", "text": "{{absent}}"},
        {"type": "HStack", "children": [{"type": "Text", "text": "{{hours}} h"}, {"type": "Spacer"},
            {"type": "Text", "text": "{{board.motto}}", "if": "^hours"}]}]})"),
        (QStringList { u"Monday"_s, u"7 h"_s }));
    EXPECT_EQ(drawnTexts(R"({"type": "Text", "text": "{{hours}}\u0000{{steps}}", "x-join": true})"),
        QStringList { u"Hours 7 · Steps 40"_s });
}

TEST(DefNodeView, ReadsMarkdownOnlyFromOneVariableOfAMultilineField)
{
    EXPECT_EQ(drawnTexts(R"({"type": "Text", "text": "{{story}}"})"), QStringList { u"Slept well"_s });
    EXPECT_EQ(drawnTexts(R"({"type": "Text", "text": "{{story}}!"})"), QStringList { u"Slept **well**!"_s });
    EXPECT_EQ(drawnTexts(R"({"type": "Text", "text": "**{{title}}**"})"), QStringList { u"**Monday**"_s });
}

TEST(DefNodeView, DrawsTimesWithTheDayOnlyWhenAskedByABoolean)
{
    EXPECT_EQ(drawnTexts(R"({"type": "VornTime", "value": "{{day}}", "withDate": true})"),
        QStringList { u"Mar 4 · 1:00\u202fPM"_s });
    EXPECT_EQ(drawnTexts(R"({"type": "VornTime", "value": "{{day}}", "withDate": "yes"})"),
        QStringList { u"1:00\u202fPM"_s });
}

TEST(DefNodeView, DarkensAScrimStackTowardItsBottomAcrossTheFullWidth)
{
    const View view
        = boardNodeView(parsed(R"({"type": "VStack", "x-scrim": true, "children": [{"type": "Spacer"}]})"))
              .body();
    const QImage image = renderImage(view, QSizeF(100, 100));
    EXPECT_LT(image.pixelColor(50, 1).alpha(), 5);
    EXPECT_NEAR(image.pixelColor(2, 99).alpha(), 0.65 * 255, 5);
    EXPECT_NEAR(image.pixelColor(50, 50).alpha(), 0.65 * 255 / 2, 5);
}

TEST(DefNodeView, DrawsAPresetsExpansionWithoutThePresetNodesOwnModifiers)
{
    const DefNodeView view = boardNodeView(parsed(R"({"preset": "card", "padding": 300})"));
    const View drawn = view.body();
    layoutView(drawn, QSizeF(600, 400));
    const std::vector<TextNode *> texts = nodesOf<TextNode>(drawn.node());
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.front()->layout.frame.left(), 300);
}

TEST(DefNodeView, APresetNamedByANumberIsBlankAndExpandsOnlyOnce)
{
    const DeckRenderContext rendered = boardContext();
    const JSONValue node = parsed(R"({"preset": 7, "type": "Text", "text": "x"})");
    EXPECT_TRUE(rendered.ctx->isBlank(node, rendered.rowAt(0).get()));
    const View view = boardNodeView(node, 0, Appearance::Light, rendered).body();
    EXPECT_EQ(renderImage(view, QSizeF(50, 50)).pixelColor(25, 25).alpha(), 0);
    EXPECT_TRUE(drawnTexts(R"({"type": "VStack", "children": [{"preset": 7, "type": "Text", "text": "x"}]})")
                    .isEmpty());
}

// A chain of `depth` stacks around one text.
JSONValue nested(int depth)
{
    JSONValue node = parsed(R"({"type": "Text", "text": "deep"})");
    for (int level = 0; level < depth; ++level)
        node = JSONValue(JSONValue::Object {
            { u"type"_s, JSONValue(u"VStack"_s) }, { u"children"_s, JSONValue(JSONValue::Array { node }) } });
    return node;
}

TEST(DefNodeView, DrawsNodesUpToTheNestingCapAndNothingDeeper)
{
    const DeckRenderContext rendered = boardContext();
    const DefRow *row = rendered.rowAt(0).get();
    EXPECT_FALSE(rendered.ctx->isBlank(nested(DefContext::maxNodeDepth - 1), row));
    EXPECT_TRUE(rendered.ctx->isBlank(nested(DefContext::maxNodeDepth), row));
    EXPECT_EQ(
        drawnTexts(boardNodeView(nested(DefContext::maxNodeDepth - 1), 0).body()), QStringList { u"deep"_s });
    EXPECT_TRUE(drawnTexts(boardNodeView(nested(DefContext::maxNodeDepth), 0).body()).isEmpty());

    // Deeper than the cap: neither the test nor the drawing walks past it.
    const JSONValue hostile = nested(2000);
    EXPECT_TRUE(rendered.ctx->isBlank(hostile, row));
    const View drawn = boardNodeView(hostile, 0).body();
    layoutView(drawn, QSizeF(600, 400));
    EXPECT_TRUE(drawn.frame().isEmpty());
}

TEST(DefNodeView, SetsTheBesideFlagForTheDirectChildrenOfAHorizontalStack)
{
    const DefNodeView row = boardNodeView(parsed(R"({"type": "HStack"})"));
    const DefNodeView child = row.child(parsed(R"({"type": "VStack"})"));
    EXPECT_TRUE(child.beside);
    EXPECT_FALSE(child.child(parsed(R"({"type": "Text"})")).beside);
    EXPECT_EQ(child.depth, 1);
}

TEST(DefNodeView, ListsEveryNodeTypeInItsDispatchTable)
{
    for (const char *type :
        { "VStack", "ZStack", "HStack", "Grid", "Section", "GroupBox", "Divider", "Spacer", "Text", "Label",
            "Image", "LabeledContent", "ProgressView", "Gauge", "Link", "Tag", "Rating", "Checklist", "Body",
            "VornDateBadge", "VornTime", "Metric", "Chart", "List", "Table", "Button" })
        EXPECT_NE(nodeBuilder(QString::fromUtf8(type)), nullptr) << type;
    EXPECT_EQ(nodeBuilder(u"vstack"_s), nullptr);
    EXPECT_EQ(nodeBuilder(QString()), nullptr);
}

} // namespace
