#include "PinnedFont.h"
#include "renderer/Renderer.h"
#include "renderer/node/ShapeNode.h"
#include "renderer/node/TextNode.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

TEST(ProgressBar, FillIsTheFractionOfTheWidthButNeverBelowTheMinimum)
{
    struct Case
    {
        double fraction;
        double minWidth;
        double fill;
    };
    const Case cases[] = {
        { 0.5, 0, 100 }, { 0, 4, 4 }, { 0, 0, 0 },
        { 1.5, 0, 300 }, // not clamped here; callers keep the fraction in range
    };
    for (const Case &c : cases) {
        const View bar = ProgressBar { c.fraction, AppearanceColor(Qt::blue), 0.2, c.minWidth }.body();
        layoutView(bar.frame(200.0, std::nullopt), { 500, 500 }, pinnedEnvironment());
        EXPECT_EQ(bar.frame().size(), QSizeF(200, 4));
        const auto shapes = nodesOf<ShapeNode>(bar.node());
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_EQ(shapes[0]->layout.frame, bar.frame()); // the track
        EXPECT_EQ(shapes[1]->layout.frame.left(), bar.frame().left());
        EXPECT_EQ(shapes[1]->layout.frame.width(), c.fill);
        EXPECT_EQ(shapes[1]->layout.frame.height(), 4);
    }
}

TEST(ProgressBar, ZeroFillDrawsNothingVisible)
{
    const View bar = ProgressBar { 0, AppearanceColor(Qt::blue), 0, 0 }.body();
    const QImage image = renderImage(bar, { 100, 4 }, pinnedEnvironment(), 1, Qt::white);
    for (int x = 0; x < 100; x += 7)
        EXPECT_EQ(image.pixelColor(x, 2), QColor(Qt::white)) << x;
}

TEST(WidgetTitle, KeepsTwoLinesEvenWhenSqueezed)
{
    const View title
        = WidgetTitle { QStringLiteral("A widget title long enough to wrap onto more lines") }.body();
    const View root = VStack({ title, Rectangle(AppearanceColor(Qt::red)) }).frame(100.0, 10.0);
    layoutView(root, { 500, 500 }, pinnedEnvironment());
    const auto texts = nodesOf<TextNode>(title.node());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->shapedInFrame()->lineCount(), 2);
    EXPECT_TRUE(texts[0]->shapedInFrame()->isTruncated());
    EXPECT_NEAR(title.frame().height(), 2 * lineHeight(13), 0.01);
}

TEST(GroupHeader, PushesTheDetailToTheTrailingEdgeOnTheTitlesBaseline)
{
    const View header = GroupHeader { QStringLiteral("Today"), QStringLiteral("3 items") }.body();
    layoutView(header.frame(300.0, std::nullopt), { 500, 500 }, pinnedEnvironment());
    const auto texts = nodesOf<TextNode>(header.node());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[1]->layout.frame.right(), header.frame().right(), 0.01);
    EXPECT_NEAR(texts[0]->layout.frame.top() + texts[0]->shapedInFrame()->firstBaseline(),
        texts[1]->layout.frame.top() + texts[1]->shapedInFrame()->firstBaseline(), 0.01);

    const View bare = GroupHeader { QStringLiteral("Today"), std::nullopt }.body();
    layoutView(bare, { 300, 100 }, pinnedEnvironment());
    EXPECT_EQ(nodesOf<TextNode>(bare.node()).size(), 1u);
}

TEST(ChangeEdge, DrawsAClickThroughBarAtTheLeadingEdgeOnlyWhenChanged)
{
    EXPECT_FALSE(changeEdge(false, 12).has_value());

    int taps = 0;
    const std::optional<View> edge = changeEdge(true, 12);
    ASSERT_TRUE(edge.has_value());
    const View card = Rectangle(AppearanceColor(Qt::white)).frame(100.0, 40.0).onTap([&taps] { ++taps; });
    const View root = card.overlay(*edge);
    const QImage image = renderImage(root, { 100, 40 }, pinnedEnvironment(), 1, Qt::white);
    const auto shapes = nodesOf<ShapeNode>(edge->node());
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->layout.frame, QRectF(0, 0, 3, 40));
    // The bar is cut by the card's rounded corner and drawn in the change tint in the middle.
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1, 20), changeTint().resolve(Appearance::Light));
    EXPECT_TRUE(clickView(root, { 1, 20 }));
    EXPECT_EQ(taps, 1);
}
