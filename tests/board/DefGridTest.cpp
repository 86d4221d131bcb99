/*
 * Checks how a grid splits its width into columns and how tiles take their height from a grid row.
 * The first test calls the column arithmetic directly, while the others turn nodes into views with
 * `body()`, lay them out at a chosen size and read frames back from the shape nodes. Frames are
 * read after `layoutView`, since the layout is what places them. The cells of `gridOf` carry a
 * background so that each one owns a shape to measure.
 */
#include "BoardTestSupport.h"
#include "ViewTreeSupport.h"
#include "renderer/node/ShapeNode.h"

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;
using vorn::testing::nodesOf;

namespace {

TEST(DefGrid, FitsAsManyColumnsAsTheWidthAllows)
{
    // The count is (width + spacing) ÷ (minimum + spacing), rounded down and kept from 1 to 1000.
    // At 500 points, 508 ÷ 168 = 3.02 gives three columns, while 400 gives 408 ÷ 168 = 2.43 and so
    // two. A zero or negative minimum gives one column, even where the quotient would be huge or
    // negative.
    const struct
    {
        double width, minimum, spacing;
        int columns;
    } cases[] = {
        { 400, 160, 8, 2 },
        { 500, 160, 8, 3 },
        { 300, 160, 8, 1 },
        { 0, 160, 8, 1 },
        { 400, 0, 0, 1 },
        { 400, -8, 8, 1 },
        { 400, 1e-9, 0, 1000 },
        { 1e300, 1, 0, 1000 },
        { 400, 1e300, 8, 1 },
        { 400, -1e300, 8, 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DefGrid::columns(c.width, c.minimum, c.spacing), c.columns)
            << c.width << " " << c.minimum << " " << c.spacing;
}

// A grid node of `count` cells, each a stack whose background shows the cell's frame.
JSONValue gridOf(int count, double minimum, const char *heights = nullptr)
{
    JSONValue::Array children;
    for (int i = 0; i < count; ++i) {
        const double padding = heights ? QString::fromUtf8(heights).split(u',').value(i).toDouble() : 10;
        children.push_back(
            parsed(R"({"type": "ZStack", "background": "brand", "children": [{"type": "Spacer"}]})"));
        // The object is copied, extended and put back as a new value, which leaves the parsed cell
        // untouched until the replacement.
        JSONValue::Object cell = *children.back().object();
        cell.insert_or_assign(u"padding"_s, JSONValue(padding));
        children.back() = JSONValue(std::move(cell));
    }
    return JSONValue(JSONValue::Object { { u"type"_s, JSONValue(u"Grid"_s) },
        { u"minimum"_s, JSONValue(minimum) }, { u"children"_s, JSONValue(std::move(children)) } });
}

std::vector<QRectF> cellFrames(const View &view)
{
    std::vector<QRectF> frames;
    for (ShapeNode *shape : nodesOf<ShapeNode>(view.node()))
        frames.push_back(shape->layout.frame);
    return frames;
}

TEST(DefGrid, LaysFiveCellsOutInTwoColumnsKeepingTheLastInItsColumn)
{
    // Both `gridOf` temporaries live until the end of this full expression, which covers the
    // `body()` call reading the children.
    const View view
        = DefGrid { 160, 8, *gridOf(5, 160)[u"children"_s].array(), boardNodeView(gridOf(5, 160)) }.body();
    layoutView(view, QSizeF(400, 600));
    const std::vector<QRectF> frames = cellFrames(view);
    ASSERT_EQ(frames.size(), 5u);
    // Columns of (400 − 8) ÷ 2 = 196 points; rows of the stacks' 20 points, 8 apart.
    const QPointF origin = view.frame().topLeft();
    EXPECT_EQ(frames[0].translated(-origin), QRectF(0, 0, 196, 20));
    EXPECT_EQ(frames[1].translated(-origin), QRectF(204, 0, 196, 20));
    EXPECT_EQ(frames[2].translated(-origin), QRectF(0, 28, 196, 20));
    // The fifth cell starts the third row at 2 × (20 + 8) = 56 and keeps one column's width
    // instead of spreading over the row.
    EXPECT_EQ(frames[4].translated(-origin), QRectF(0, 56, 196, 20));
    // Three rows of 20 points and two gaps of 8 make 76, with no gap after the last row.
    EXPECT_DOUBLE_EQ(view.frame().height(), 76);
}

TEST(DefGrid, DrawsTheGridNodeWithTheNodesMinimumAndDensitySpacing)
{
    const View view = boardNodeView(gridOf(3, 100)).body();
    layoutView(view, QSizeF(330, 600));
    const std::vector<QRectF> frames = cellFrames(view);
    ASSERT_EQ(frames.size(), 3u);
    // (330 + 8) ÷ (100 + 8) gives 3 columns of 104.67 points.
    EXPECT_NEAR(frames[2].left(), 2 * ((330.0 - 16) / 3 + 8), 1e-9);
    EXPECT_DOUBLE_EQ(frames[0].top(), frames[2].top());
}

TEST(DefGrid, DrawsOneColumnPerTinyMinimumWithoutAViewPerColumn)
{
    // The spacing dominates here: 408 ÷ 8.000000001 is just under 51, so 50 columns share 400 − 49
    // × 8 = 8 points.
    const View view = boardNodeView(gridOf(2, 1e-9)).body();
    layoutView(view, QSizeF(400, 600));
    const std::vector<QRectF> frames = cellFrames(view);
    ASSERT_EQ(frames.size(), 2u);
    // Fifty columns of 0.16 points, 8 points apart: the cells stand side by side.
    EXPECT_DOUBLE_EQ(frames[0].top(), frames[1].top());
    EXPECT_NEAR(frames[1].left() - frames[0].left(), 8.16, 1e-9);
}

TEST(DefGrid, TilesInOneRowOfAGridNodeShareTheTallestHeight)
{
    const View view = boardNodeView(parsed(R"({"type": "Grid", "children": [
        {"type": "GroupBox", "children": [{"type": "Text", "text": "short"}]},
        {"type": "GroupBox", "children": [{"type": "Text", "text": "tall"}, {"type": "Text", "text": "er"},
            {"type": "Text", "text": "still"}]},
        {"type": "GroupBox", "children": [{"type": "Text", "text": "alone"}]}]})"))
                          .body();
    layoutView(view, QSizeF(400, 600));
    const std::vector<ShapeNode *> tiles = nodesOf<ShapeNode>(view.node());
    ASSERT_EQ(tiles.size(), 3u);
    const QRectF shortTile = tiles[0]->layout.frame, tallTile = tiles[1]->layout.frame;
    const QRectF lastTile = tiles[2]->layout.frame;
    // Two columns: the first two tiles side by side, as high as the taller one's content.
    EXPECT_DOUBLE_EQ(shortTile.top(), tallTile.top());
    EXPECT_DOUBLE_EQ(shortTile.height(), tallTile.height());
    // Stretching stays within a row: the second row must not grow to the first row's height.
    EXPECT_GT(tallTile.height(), lastTile.height());
    // The tile alone in its row keeps the height of its own content, as a tile outside a grid.
    const View outside
        = boardNodeView(parsed(R"({"type": "GroupBox", "children": [{"type": "Text", "text": "alone"}]})"))
              .body();
    // 196 points is the width of one of the two columns, so the text has the same room in both
    // layouts.
    layoutView(outside, QSizeF(196, 600));
    EXPECT_DOUBLE_EQ(lastTile.height(), nodesOf<ShapeNode>(outside.node()).at(0)->layout.frame.height());
}

TEST(DefTile, StretchesToItsGridRowAndOtherwiseHugsItsContent)
{
    const DeckRenderContext rendered = boardContext();
    const auto tile = [&](double height, bool fills) {
        return DefTile { *rendered.ctx, fills }.body(Rectangle(AppearanceColor(Qt::red)).frame(10.0, height));
    };
    // The spacer takes the height left over from 300 points, so a tile that does not fill stays at
    // its content's height.
    const View alone = VStack({ tile(20, false), Spacer() });
    layoutView(alone, QSizeF(300, 300));
    // 20 points of content and 12 points of padding above and below.
    EXPECT_DOUBLE_EQ(nodesOf<ShapeNode>(alone.node()).at(0)->layout.frame.height(), 44);
    EXPECT_DOUBLE_EQ(nodesOf<ShapeNode>(alone.node()).at(0)->layout.frame.width(), 300);

    // Cells of one grid row offer both tiles the row's height.
    const View cells = HStack({ tile(20, true), tile(60, true) }).frame(std::nullopt, 84.0);
    layoutView(cells, QSizeF(300, 300));
    const std::vector<ShapeNode *> surfaces = nodesOf<ShapeNode>(cells.node());
    // Each tile yields two shapes, its surface and then the red rectangle inside, so the surfaces
    // are at 0 and 2. The row's 84 points are the taller content's 60 plus 24 of padding; the
    // shorter tile would be 44 on its own.
    ASSERT_EQ(surfaces.size(), 4u);
    EXPECT_DOUBLE_EQ(surfaces[0]->layout.frame.height(), 84);
    EXPECT_DOUBLE_EQ(surfaces[2]->layout.frame.height(), 84);
}

} // namespace
