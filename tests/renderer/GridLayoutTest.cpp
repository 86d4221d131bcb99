/*
 * Checks how a grid derives column widths and row heights from its cells, and where cells,
 * spanning rows and row backgrounds end up. Tests lay a grid out either at its ideal size through
 * fixedSize or at an offered width, then read the frames of the views they kept. Boxes of fixed
 * size make the sums exact, and fill() stands for content that takes what it is offered. Spanning
 * rows and backgrounds follow the width of the columns without adding to it.
 */
#include "PinnedFont.h"
#include "renderer/Renderer.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

View box(double width, double height)
{
    return Rectangle(AppearanceColor(Qt::red)).frame(width, height);
}

// The unbounded maximum takes the whole width offered, and the rectangle inside fills the height.
// That makes it fit both as a flexible cell and as a row's background.
View fill()
{
    return Rectangle(AppearanceColor(Qt::transparent))
        .frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::topLeading() });
}

} // namespace

TEST(GridLayout, ColumnsTakeTheirWidestCellAndRowsTheirTallest)
{
    const View a = box(40, 10), b = box(20, 30), c = box(60, 5), d = box(10, 10);
    const View divider = Divider();
    GridStyle style;
    style.alignment = Alignment::topLeading();
    style.horizontalSpacing = 12;
    style.verticalSpacing = 0;
    // This overrides the grid's leading alignment for column 1 alone. Only d can show it, since b
    // is as wide as the column.
    style.columnAlignments[1] = HorizontalAlignment::Trailing;
    // The spanning divider has no column of its own: it is stretched over both and the gap, 60 +
    // 12 + 20 = 92.
    const View grid = Grid({ { { a, b } }, GridRow::spanning(divider), { { c, d } } }, style);
    layoutView(grid.fixedSize(), { 500, 500 }, pinnedEnvironment());
    const QPointF origin = grid.frame().topLeft();
    // Column 0 is 60 wide (c), column 1 is 20 wide (b); rows are 30, 1 and 10 high.
    EXPECT_EQ(grid.frame().size(), QSizeF(60 + 12 + 20, 30 + 1 + 10));
    EXPECT_EQ(a.frame().topLeft() - origin, QPointF(0, 0));
    EXPECT_EQ(b.frame().topLeft() - origin, QPointF(72, 0));
    EXPECT_EQ(divider.frame(), QRectF(origin + QPointF(0, 30), QSizeF(92, 1)));
    EXPECT_EQ(c.frame().topLeft() - origin, QPointF(0, 31));
    // The trailing column puts the narrow cell against its right edge.
    EXPECT_EQ(d.frame().topLeft() - origin, QPointF(72 + 10, 31));
}

TEST(GridLayout, ARowsBackgroundCoversItsPaddingAndTheGapsWithoutSizingTheColumns)
{
    const View a = box(40, 10), b = box(20, 30), behind = fill();
    GridStyle style;
    style.alignment = Alignment::topLeading();
    style.horizontalSpacing = 12;
    style.verticalSpacing = 0;
    // The second row is 6 + 30 + 4 = 40 high and starts at 5, below the first. Its background
    // covers all of that, while its cells start below the top padding, at 5 + 6 = 11.
    const View grid = Grid({ { { box(10, 5), box(10, 5) } },
                               GridRow { .cells = { a, b }, .top = 6, .bottom = 4, .background = behind } },
        style);
    layoutView(grid.fixedSize(), { 500, 500 }, pinnedEnvironment());
    const QPointF origin = grid.frame().topLeft();
    // The background, which would take all it is offered, leaves the columns at 40 and 20.
    EXPECT_EQ(grid.frame().size(), QSizeF(40 + 12 + 20, 5 + 6 + 30 + 4));
    EXPECT_EQ(behind.frame(), QRectF(origin + QPointF(0, 5), QSizeF(72, 40)));
    EXPECT_EQ(a.frame().topLeft() - origin, QPointF(0, 11));
    EXPECT_EQ(b.frame().topLeft() - origin, QPointF(52, 11));
}

TEST(GridLayout, AGridWithoutColumnsIsAsWideAsItsSpanningRows)
{
    const View divider = Divider(), behind = fill();
    // No row here has cells, so there are no columns to add up and the divider's row takes the
    // offered 300. A row without cells is as high as its padding, 6 + 6 = 12 for the last.
    const View grid = Grid({ GridRow { .top = 8, .bottom = 6 }, GridRow::spanning(divider),
        GridRow { .top = 6, .bottom = 6, .background = behind } });
    layoutView(grid, { 300, 500 }, pinnedEnvironment());
    EXPECT_EQ(divider.frame().width(), 300);
    EXPECT_EQ(behind.frame().size(), QSizeF(300, 12));
    // No style is given, so this is the default vertical spacing. The background begins at the
    // row's top edge, above its padding.
    EXPECT_EQ(behind.frame().top() - divider.frame().bottom(), 8);
}

TEST(GridLayout, FlexibleCellsShareTheWidthEvenlyAndFillersKeepTheirColumn)
{
    // Five cells in rows of two: the last row's filler keeps the single cell to one column.
    std::vector<View> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(fill());
    GridStyle style;
    style.horizontalSpacing = 8;
    const View grid
        = Grid({ { { cells[0], cells[1] } }, { { cells[2], cells[3] } }, { { cells[4], fill() } } }, style);
    // One gap of 8 leaves 400 for two equal columns of 200, so the second starts at 200 + 8 = 208.
    layoutView(grid, { 408, 300 }, pinnedEnvironment());
    for (const View &cell : cells)
        EXPECT_EQ(cell.frame().width(), 200);
    EXPECT_EQ(cells[1].frame().left() - grid.frame().left(), 208);
    EXPECT_EQ(grid.frame().width(), 408);
}

TEST(GridLayout, TextColumnsShareTheWidthLikeAStack)
{
    const QString shortText = QStringLiteral("Qty");
    const QString longText = QStringLiteral("A long description that must wrap somewhere");
    const View left = Text(longText), right = Text(shortText);
    const View grid = Grid({ { { left, right } } });
    layoutView(grid, { 200, 300 }, pinnedEnvironment());
    EXPECT_NEAR(right.frame().width(), textWidth(shortText), 0.01);
    // The short column keeps its natural width and the long text gets the rest, less the default
    // gap of 8. An even split would give each column 96 instead.
    EXPECT_LE(left.frame().width(), 200 - 8 - textWidth(shortText) + 0.01);
    EXPECT_GT(left.frame().height(), lineHeight());
}
