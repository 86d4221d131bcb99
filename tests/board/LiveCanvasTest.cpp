/*
 * Checks how LiveCanvas fits a drawing into a given size. Most tests build a canvas from a parsed
 * tree, a definition, a name and a size, then take its body and follow one of two paths: render it
 * to an image and probe single pixels, or lay it out and read the text nodes and their
 * environment. The expected numbers come from a 640 × 360 stage enlarged by one factor for both
 * axes, so a change to the stage size or the bare stack's inset moves the probe points too.
 */
#include "BoardTestSupport.h"
#include "ViewTreeSupport.h"
#include "renderer/node/TextNode.h"
#include "renderer/text/ShapedText.h"

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace {

// Fills the stage behind the tree and also the margins around it, so a probe outside the stage and
// one inside an inset expect the same colour.
const QColor stage(15, 15, 15);
// What the name "red" in a tree comes out as on the stage.
const QColor systemRedDark(0xFF, 0x45, 0x3A);

// The image has the canvas's own size, so probe coordinates count from the canvas's corner and not
// from the stage's.
QImage drawn(const char *tree, QSizeF size)
{
    const LiveCanvas canvas { LiveDrawing { parsed(tree), boardDefinition() }, u"Ada"_s, size };
    return renderImage(canvas.body(), size);
}

TEST(LiveCanvas, ScalesTheStageByTheSmallerRatio)
{
    // The factor is the smaller of width / 640 and height / 360: 1280 × 360 gives min(2, 1) = 1
    // and 320 × 1000 gives min(0.5, 2.78) = 0.5. A side that is zero, negative, infinite or not a
    // number makes the factor 1, whatever the other side is.
    const struct
    {
        QSizeF size;
        double scale;
    } cases[] = {
        { { 1920, 1080 }, 3 },
        { { 1280, 720 }, 2 },
        { { 1280, 360 }, 1 },
        { { 320, 1000 }, 0.5 },
        { { 0, 720 }, 1 },
        { { 1280, -1 }, 1 },
        { { qInf(), 720 }, 1 },
        { { qQNaN(), 720 }, 1 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ((LiveCanvas { std::nullopt, {}, c.size }.scale()), c.scale) << c.size.width();
}

TEST(LiveCanvas, DrawsTheTreeScaledAndCutAtTheStagesEdge)
{
    // A stack whose padding makes it far larger than the stage, starting at its top-leading
    // corner: at scale 2 it covers the whole 1280 × 720 stage (but its rounded top-leading
    // corner) and nothing beyond.
    const char *oversized
        = R"({"type": "VStack", "padding": 500, "background": "red", "children": [{"type": "Spacer"}]})";
    // The height decides: min(1600 / 640, 720 / 360) = 2. The stage is then 1280 wide and centred,
    // which leaves 160 pixels on either side, so it spans x from 160 to 1440. The probes lie a few
    // pixels inside and outside those edges.
    const QImage image = drawn(oversized, QSizeF(1600, 720));
    EXPECT_EQ(image.pixelColor(200, 40), systemRedDark);
    EXPECT_EQ(image.pixelColor(1435, 715), systemRedDark);
    EXPECT_EQ(image.pixelColor(155, 360), stage);
    EXPECT_EQ(image.pixelColor(1445, 360), stage);
}

TEST(LiveCanvas, InsetsABareVerticalStackBy24Points)
{
    const char *bare
        = R"({"type": "VStack", "children": [{"type": "ZStack", "background": "red", "children": [{"type": "Spacer"}]}]})";
    const QImage inset = drawn(bare, QSizeF(1280, 720));
    // 24 points at scale 2 are 48 pixels.
    EXPECT_EQ(inset.pixelColor(44, 360), stage);
    EXPECT_EQ(inset.pixelColor(52, 360), systemRedDark);
    EXPECT_EQ(inset.pixelColor(640, 44), stage);

    // A padding of 0 still counts as a padding given by the tree, so the inset is not added and
    // red reaches pixel 4. A root that is not a VStack gets no inset either.
    const char *padded
        = R"({"type": "VStack", "padding": 0, "children": [{"type": "ZStack", "background": "red", "children": [{"type": "Spacer"}]}]})";
    EXPECT_EQ(drawn(padded, QSizeF(1280, 720)).pixelColor(4, 360), systemRedDark);
    const char *layered = R"({"type": "ZStack", "background": "red", "children": [{"type": "Spacer"}]})";
    EXPECT_EQ(drawn(layered, QSizeF(1280, 720)).pixelColor(4, 360), systemRedDark);
}

TEST(LiveCanvas, ShowsTheBackgroundForABlankTreeAndTheNoteWithoutADefinition)
{
    // The row has no title, so the text resolves to nothing and the tree is blank. That must leave
    // the plain background and not bring up the note.
    const QImage blank = drawn(R"({"type": "Text", "text": "{{title}}"})", QSizeF(640, 360));
    for (int x = 0; x < 640; x += 16)
        ASSERT_EQ(blank.pixelColor(x, 180), stage) << x;

    // The definition is a JSON array where an object is needed, so the drawing cannot be shown
    // although its tree is fine.
    const LiveCanvas unreadable { LiveDrawing { parsed(R"({"type": "Text", "text": "x"})"), parsed("[]") },
        u"Ada"_s, QSizeF(640, 360) };
    const QImage note = renderImage(unreadable.body(), QSizeF(640, 360));
    bool lighter = false;
    // The background's lightness is 15, so a pixel above 40 on the middle row must belong to the
    // note's letters.
    for (int x = 0; x < 640; ++x)
        lighter = lighter || note.pixelColor(x, 180).lightness() > 40;
    EXPECT_TRUE(lighter);
}

TEST(LiveCanvas, TheNoteNamesWhoIsConnectedInOneSentence)
{
    // The font is 15 points times the scale: 30 at 1280 × 720 and 7.5 at 320 × 180. The name goes
    // in exactly as given, so "%1" and "{{by}}" inside it are neither filled in nor expanded, and
    // an empty name keeps the sentence around it.
    const struct
    {
        QString by;
        std::optional<LiveDrawing> drawing;
        QSizeF size;
        QString note;
        double fontSize;
    } cases[] = {
        { u"Ada"_s, std::nullopt, { 640, 360 }, u"Connected to Ada."_s, 15 },
        { u""_s, std::nullopt, { 640, 360 }, u"Connected to ."_s, 15 },
        { u"Ada Lovelace"_s, std::nullopt, { 1280, 720 }, u"Connected to Ada Lovelace."_s, 30 },
        { u"%1 {{by}}"_s, std::nullopt, { 320, 180 }, u"Connected to %1 {{by}}."_s, 7.5 },
        { u"Ada"_s, LiveDrawing { parsed(R"({"type": "Text", "text": "x"})"), parsed("[]") }, { 640, 360 },
            u"Connected to Ada."_s, 15 },
    };
    for (const auto &c : cases) {
        const View canvas = LiveCanvas { c.drawing, c.by, c.size }.body();
        layoutView(canvas, c.size);
        const auto texts = vorn::testing::nodesOf<TextNode>(canvas.node());
        ASSERT_EQ(texts.size(), 1u) << c.note.toStdString();
        const auto shaped = texts[0]->shapedInFrame();
        // The sentence may wrap, so its lines are joined again before the comparison.
        QString drawn;
        for (int line = 0; line < shaped->lineCount(); ++line)
            drawn += shaped->lineText(line);
        EXPECT_EQ(drawn, c.note);
        EXPECT_DOUBLE_EQ(texts[0]->environment().font.size(), c.fontSize) << c.note.toStdString();
    }
}

TEST(LiveCanvas, DrawsAtTheBareStageSizeWhenItsSizeIsNotDrawable)
{
    const char *layered = R"({"type": "ZStack", "background": "red", "children": [{"type": "Spacer"}]})";
    const LiveCanvas canvas { LiveDrawing { parsed(layered), boardDefinition() }, u"Ada"_s,
        QSizeF(0, qInf()) };
    // The view is offered 1000 × 1000 and still takes 640 × 360: with scale 1 the stage keeps its
    // own size and does not grow into the offer.
    const View view = canvas.body();
    layoutView(view, QSizeF(1000, 1000));
    EXPECT_EQ(view.frame().size(), QSizeF(640, 360));
}

TEST(LiveCanvas, AsksForPicturesAtTheStagesScaleAsTheCardPlayerDoes)
{
    // The stage is laid out at 640 × 360 and then enlarged, so pictures in it are decoded for the
    // device pixels they cover: the stage's scale times the screen's device pixel ratio. A live
    // drawing names no picture (its one row has no values, and there are no board values), so
    // the scale is read where a picture would read it: in what the tree draws.
    const struct
    {
        QSizeF size;
        double devicePixelRatio;
        double pixelsPerPoint;
    } cases[] = {
        { { 1920, 1080 }, 1, 3 },
        { { 640, 360 }, 1, 1 },
        { { 320, 360 }, 1, 0.5 },
        { { 1920, 1080 }, 2, 6 },
        { { 320, 360 }, 2, 1 },
    };
    for (const auto &c : cases) {
        const LiveCanvas canvas {
            LiveDrawing { parsed(R"({"type": "Text", "text": "Hi"})"), boardDefinition() }, u"Ada"_s, c.size
        };
        // The ratio reaches the tree through the environment given to the layout. For 1920 × 1080
        // on a screen of ratio 2 the tree must see 3 × 2 = 6, and for 320 × 360 it sees 0.5 × 2 =
        // 1.
        Environment screen;
        screen.devicePixelRatio = c.devicePixelRatio;
        const View view = canvas.body();
        layoutView(view, c.size, screen);
        const auto drawn = vorn::testing::nodesOf<TextNode>(view.node());
        ASSERT_EQ(drawn.size(), 1u);
        const auto &values = drawn[0]->environment().values;
        const auto scale = values.find(RemoteImage::displayScaleKey);
        ASSERT_NE(scale, values.end()) << c.size.width();
        EXPECT_DOUBLE_EQ(scale->second.toDouble(), c.pixelsPerPoint)
            << c.size.width() << " at " << c.devicePixelRatio;
    }
}

} // namespace
