/*
 * Checks where a flow puts its children and what size it reports as its lines fill and wrap.
 * layOut builds boxes of fixed size, lays them out once and returns the flow with its children;
 * origin then reads a child's place relative to the flow. Frames are set by layout, so each test
 * lays out before it reads one. The spacing of 8 counts both between neighbours on a line and
 * between lines.
 */
#include "PinnedFont.h"
#include "renderer/Renderer.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

struct Flow
{
    std::vector<View> children;
    View root;
};

// Children of the given widths and heights in a flow with spacing 8, laid out offered `width`.
Flow layOut(const std::vector<QSizeF> &sizes, std::optional<double> width)
{
    Flow flow;
    for (const QSizeF &size : sizes)
        flow.children.push_back(Rectangle(AppearanceColor(Qt::red)).frame(size.width(), size.height()));
    // The flow gets copies of these views, but a copy shares its node with the view it came from,
    // so the frames set by layout can be read from `children`.
    flow.root = FlowLayout::make(8, flow.children);
    // The wrapper only decides the width offered, a fixed one or none. The root stays the flow
    // itself, so its frame is the flow's own answer.
    layoutView(width ? flow.root.frame(*width, std::nullopt, Alignment::topLeading())
                     : flow.root.fixedSize(true, false),
        { 1000, 1000 }, pinnedEnvironment());
    return flow;
}

QPointF origin(const Flow &flow, std::size_t child)
{
    return flow.children[child].frame().topLeft() - flow.root.frame().topLeft();
}

} // namespace

TEST(FlowLayout, WrapsWhenTheNextChildWouldPassTheRightEdge)
{
    // 60 + 8 + 30 = 98 fits in 100; the third starts a new line.
    const Flow wide = layOut({ { 60, 20 }, { 30, 10 }, { 50, 15 } }, 100);
    EXPECT_EQ(origin(wide, 0), QPointF(0, 0));
    EXPECT_EQ(origin(wide, 1), QPointF(68, 0));
    EXPECT_EQ(origin(wide, 2), QPointF(0, 28));
    // The flow takes the full width of 100 although its longest line ends at 98.
    EXPECT_EQ(wide.root.frame().size(), QSizeF(100, 20 + 8 + 15));

    // At 97 the second child no longer fits beside the first; the third joins it (38 … 88).
    const Flow narrow = layOut({ { 60, 20 }, { 30, 10 }, { 50, 15 } }, 97);
    EXPECT_EQ(origin(narrow, 1), QPointF(0, 28));
    EXPECT_EQ(origin(narrow, 2), QPointF(38, 28));
    EXPECT_EQ(narrow.children[2].frame().right() - narrow.root.frame().left(), 88);
    EXPECT_EQ(narrow.root.frame().height(), 20 + 8 + 15);
}

TEST(FlowLayout, AChildEndingExactlyOnTheEdgeStaysOnTheLine)
{
    // 60 + 8 + 32 = 100: a child wraps only when it passes the edge, not when it touches it.
    const Flow flow = layOut({ { 60, 10 }, { 32, 10 } }, 100);
    EXPECT_EQ(origin(flow, 1), QPointF(68, 0));
    EXPECT_EQ(flow.root.frame().height(), 10);
}

TEST(FlowLayout, AChildWiderThanTheWidthStandsAloneAndOverflows)
{
    const Flow flow = layOut({ { 150, 10 } }, 100);
    EXPECT_EQ(origin(flow, 0), QPointF(0, 0));
    EXPECT_EQ(flow.children[0].frame().width(), 150);
    EXPECT_EQ(flow.root.frame().size(), QSizeF(100, 10));

    // The wide child starts a line at 10 + 8 = 18. That line is already over the edge, so the next
    // child goes to 18 + 12 + 8 = 38.
    const Flow after = layOut({ { 20, 10 }, { 150, 12 }, { 20, 10 } }, 100);
    EXPECT_EQ(origin(after, 1), QPointF(0, 18));
    EXPECT_EQ(origin(after, 2), QPointF(0, 38));
}

TEST(FlowLayout, NoChildrenReportNoHeightAndNoOfferAnUnboundedWidth)
{
    const Flow empty = layOut({}, 100);
    EXPECT_EQ(empty.root.frame().size(), QSizeF(100, 0));

    const View flow = FlowLayout::make(8, { Rectangle(AppearanceColor(Qt::red)).frame(10.0, 10.0) });
    layoutView(flow, { 100, 100 }, pinnedEnvironment());
    const QSizeF ideal = flow.node()->measure(ProposedSize::ideal(), LayoutPass::next());
    // Without a width to wrap at, the flow asks for all there is instead of the 10 its child
    // needs. The height is still that of its one line.
    EXPECT_EQ(ideal.width(), unbounded);
    EXPECT_EQ(ideal.height(), 10);
}

TEST(FlowLayout, MeasuresEachChildAtItsIdealSizeOnly)
{
    std::vector<View> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(Text(QStringLiteral("Legend %1").arg(i)));
    const View flow = FlowLayout::make(12, children);
    layoutView(flow.frame(120.0, std::nullopt), { 500, 500 }, pinnedEnvironment());
    for (int i = 0; i < 4; ++i) {
        // One measurement has to serve both for breaking lines and for placing; measuring a child
        // again at the width left on its line would raise the count.
        EXPECT_EQ(children[i].measurementCount(), 1);
        EXPECT_NEAR(children[i].frame().width(), textWidth(QStringLiteral("Legend %1").arg(i)), 0.01);
    }
}
