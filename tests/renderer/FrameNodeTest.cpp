/*
 * Checks how the wrappers around a view change the size offered to it, the size reported back and
 * the place it gets. Most tests keep the inner views, build a tree from them, run layoutView and
 * then read the frames, which works because a copied view shares its node. Frames within a tree
 * use one coordinate system, so places are compared directly or as a difference from the root. The
 * last two tests also render images, to cover unusable sizes and rebuilding for another
 * environment.
 */
#include "PinnedFont.h"
#include "renderer/Renderer.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vorn;
using namespace vorn::testing;

namespace {

// The fixed frame makes the size independent of the offer; a bare rectangle would fill whatever it
// gets.
View box(double width, double height)
{
    return Rectangle(AppearanceColor(Qt::red)).frame(width, height);
}

} // namespace

TEST(FrameNode, FixedFramePlacesItsContentAtEachOfTheNineAlignments)
{
    struct Case
    {
        Alignment alignment;
        QPointF origin;
    };
    // The free space is 100 - 20 = 80 across and 50 - 10 = 40 down. Each alignment puts none, half
    // or all of it before the content, which gives 0, 40 or 80 across and 0, 20 or 40 down.
    const Case cases[] = {
        { Alignment::topLeading(), { 0, 0 } },
        { Alignment::top(), { 40, 0 } },
        { Alignment::topTrailing(), { 80, 0 } },
        { Alignment::leading(), { 0, 20 } },
        { Alignment::center(), { 40, 20 } },
        { Alignment::trailing(), { 80, 20 } },
        { Alignment::bottomLeading(), { 0, 40 } },
        { Alignment::bottom(), { 40, 40 } },
        { Alignment::bottomTrailing(), { 80, 40 } },
    };
    for (const Case &c : cases) {
        const View content = box(20, 10);
        const View root = content.frame(100.0, 50.0, c.alignment);
        layoutView(root, { 500, 500 }, pinnedEnvironment());
        // The difference from the root keeps the check independent of where the frame itself lands
        // in the larger canvas.
        EXPECT_EQ(content.frame().topLeft() - root.frame().topLeft(), c.origin);
        EXPECT_EQ(root.frame().size(), QSizeF(100, 50));
    }
}

TEST(FrameNode, FlexibleFrameClampsTheOfferAndFollowsTheContentWhereUnbounded)
{
    struct Case
    {
        FlexibleFrame frame;
        QSizeF offer;
        QSizeF expected;
    };
    const Case cases[] = {
        // A maximum of unbounded takes the whole offer on that axis, the content's height on the other.
        { { .maxWidth = unbounded }, { 300, 300 }, { 300, lineHeight() } },
        // A minimum above the content takes the minimum when offered more.
        { { .minWidth = 120, .minHeight = 60 }, { 300, 300 }, { 120, 60 } },
        // A maximum below the offer caps it.
        { { .maxWidth = 10 }, { 300, 300 }, { 10, 2 * lineHeight() } },
        // The minimum wins over a smaller offer.
        { { .minWidth = 200 }, { 100, 300 }, { 200, lineHeight() } },
    };
    for (const Case &c : cases) {
        const View probe = Text(QStringLiteral("Hello"));
        // With neither axis fixed the offer passes through unchanged, so the root's size is what
        // the flexible frame answers to c.offer.
        const View root = probe.frame(c.frame).fixedSize(false, false);
        layoutView(root, c.offer, pinnedEnvironment());
        EXPECT_NEAR(root.frame().width(), c.expected.width(), 0.01);
        // A 10-point wide "Hello" breaks into characters, more than two lines; compare only widths then.
        if (c.frame.maxWidth != 10) {
            EXPECT_NEAR(root.frame().height(), c.expected.height(), 0.01);
        }
    }
}

TEST(FrameNode, IdealSizeOfAnUnboundedFrameIsItsContent)
{
    const View root = box(30, 10).frame(FlexibleFrame { .maxWidth = unbounded, .maxHeight = unbounded });
    // fixedSize asks for the ideal size on both axes. An unbounded maximum then has no offer to
    // fill and must fall back to the content's 30 by 10, not report an endless size.
    const View fixed = root.fixedSize();
    layoutView(fixed, { 400, 400 }, pinnedEnvironment());
    EXPECT_EQ(fixed.frame().size(), QSizeF(30, 10));
}

TEST(FrameNode, PaddingShrinksTheOfferAndGrowsTheAnswer)
{
    const View content = Rectangle(AppearanceColor(Qt::red));
    // The insets run top, left, bottom, right. The content therefore starts at (2, 1) and gets 100
    // - 2 - 4 = 94 by 50 - 1 - 3 = 46, and the padding adds the same amounts back for its own
    // size.
    const View root = content.padding(EdgeInsets { 1, 2, 3, 4 });
    layoutView(root, { 100, 50 }, pinnedEnvironment());
    EXPECT_EQ(content.frame(), QRectF(2, 1, 94, 46));
    EXPECT_EQ(root.frame(), QRectF(0, 0, 100, 50));
}

TEST(FrameNode, FixedSizeKeepsTextOnOneLineWhateverItIsOffered)
{
    const QString words = QStringLiteral("Never wraps at all");
    const View text = Text(words);
    const View root = text.fixedSize();
    // The stack has only 40 to offer, less than the words need, so the text must overflow it to
    // stay on one line.
    layoutView(VStack({ root }).frame(40.0, 200.0), { 400, 400 }, pinnedEnvironment());
    EXPECT_NEAR(text.frame().width(), textWidth(words), 0.01);
    EXPECT_NEAR(text.frame().height(), lineHeight(), 0.01);

    // Fixed vertically only: wraps to the width, and keeps every line it needs.
    const View wrapped = Text(words);
    layoutView(
        VStack({ wrapped.fixedSize(false, true) }).frame(60.0, 10.0), { 400, 400 }, pinnedEnvironment());
    // The width is still bound by the offer of 60, while the height goes past the frame's 10. The
    // lower bound asks for at least two lines and leaves 0.01 for rounding.
    EXPECT_LE(wrapped.frame().width(), 60);
    EXPECT_GT(wrapped.frame().height(), 2 * lineHeight() - 0.01);
}

TEST(FrameNode, BackgroundAndOverlayTakeTheContentsSize)
{
    const View content = box(40, 20);
    const View behind = Rectangle(AppearanceColor(Qt::blue));
    const View front = box(10, 10);
    // Neither layer affects the size of the whole. The plain rectangle fills the 40 by 20 it is
    // offered, while the fixed box keeps its 10 by 10 and is only aligned to the corner.
    const View root = content.background(behind).overlay(front, Alignment::bottomTrailing());
    layoutView(root, { 200, 200 }, pinnedEnvironment());
    EXPECT_EQ(root.frame().size(), QSizeF(40, 20));
    EXPECT_EQ(behind.frame(), content.frame());
    EXPECT_EQ(front.frame().bottomRight(), content.frame().bottomRight());
}

TEST(FrameNode, ZStackTakesItsLargestChildAndAlignsTheOthers)
{
    const View big = box(80, 40), small = box(20, 10);
    const View root = ZStack({ big, small }, Alignment::topTrailing());
    layoutView(root, { 300, 300 }, pinnedEnvironment());
    EXPECT_EQ(root.frame().size(), QSizeF(80, 40));
    // Comparing corners shows the alignment without depending on where the stack sits in the
    // canvas.
    EXPECT_EQ(small.frame().topRight(), big.frame().topRight());
}

TEST(FrameNode, GeometryReaderBuildsForTheSizeItIsGiven)
{
    // The builder writes here by reference when layout calls it, so this must outlive the layout.
    // It should receive what the padding leaves: 200 - 20 by 100 - 20.
    QSizeF seen;
    const View reader = GeometryReader([&seen](QSizeF size) {
        seen = size;
        return Rectangle(AppearanceColor(Qt::red));
    });
    layoutView(reader.padding(10), { 200, 100 }, pinnedEnvironment());
    EXPECT_EQ(seen, QSizeF(180, 80));
}

TEST(FrameNode, LengthsThatAreNoNumbersOrNegativeAreIgnored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const View content = Rectangle(AppearanceColor(Qt::red));
    // Each wrapper gets at least one length it cannot use. A NaN left in place would spread
    // through every sum and comparison it enters, up to the size of the root.
    const View root = content.padding(EdgeInsets { nan, -5, unbounded, 4 })
                          .frame(nan, -20.0)
                          .frame(FlexibleFrame { .minWidth = nan, .maxWidth = -3, .minHeight = unbounded })
                          .shadow(AppearanceColor(Qt::black), nan)
                          .clipShape(Shape::roundedRectangle(nan));
    const QImage image = renderImage(root, { 50, 40 }, pinnedEnvironment());
    // The image takes its size from the canvas of 50 by 40, so content that shrinks to nothing
    // still gives one.
    ASSERT_FALSE(image.isNull());
    // The maximum width of -3 and the fixed height of -20 count as 0.
    EXPECT_EQ(root.frame().size(), QSizeF(0, 0));
    // A canvas has no such fallback: a size that is unbounded, NaN or negative gives a null image,
    // and it is enough for one side to be so.
    EXPECT_TRUE(renderImage(root, { unbounded, 40 }, pinnedEnvironment()).isNull());
    EXPECT_TRUE(renderImage(root, { nan, 40 }, pinnedEnvironment()).isNull());
    EXPECT_TRUE(renderImage(root, { -1e15, 40 }, pinnedEnvironment()).isNull());
    EXPECT_TRUE(renderImage(root, { 50, -unbounded }, pinnedEnvironment()).isNull());
}

TEST(FrameNode, EnvironmentReaderRebuildsOnlyForAnotherEnvironment)
{
    int builds = 0;
    const View reader = EnvironmentReader([&builds](const Environment &env) {
        ++builds;
        return Rectangle(
            env.appearance == Appearance::Dark ? AppearanceColor(Qt::white) : AppearanceColor(Qt::black));
    });
    const View root = reader.padding(2).font(Font::system(12));
    layoutView(root, { 20, 20 }, pinnedEnvironment());
    // The environment is made anew for this pass and only the size differs. A single build shows
    // that equal environments are recognised by their content and that a new size alone does not
    // rebuild.
    layoutView(root, { 30, 20 }, pinnedEnvironment());
    EXPECT_EQ(builds, 1);
    const QImage dark = renderImage(root, { 20, 20 }, pinnedEnvironment(Appearance::Dark));
    EXPECT_EQ(builds, 2);
    // The rectangle covers 2 to 18 inside the padding, so this pixel lies in it and proves that
    // the rebuilt content is what gets painted.
    EXPECT_EQ(dark.pixelColor(10, 10), QColor(Qt::white));
}
