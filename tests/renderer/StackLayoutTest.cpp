#include "PinnedFont.h"
#include "renderer/Renderer.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vorn;
using namespace vorn::testing;

namespace {

View box(double width, double height)
{
    return Rectangle(AppearanceColor(Qt::red)).frame(width, height);
}

QRectF rect(double x, double y, double w, double h)
{
    return { x, y, w, h };
}

} // namespace

TEST(StackLayout, FixedChildrenAreSpacedAndAlignedAcrossTheAxis)
{
    for (auto [alignment, aX] :
        { std::pair { HorizontalAlignment::Leading, 0.0 }, std::pair { HorizontalAlignment::Center, 10.0 },
            std::pair { HorizontalAlignment::Trailing, 20.0 } }) {
        const View x = box(40, 20), y = box(60, 10);
        const View root = VStack({ x, y }).alignment(alignment).spacing(5);
        layoutView(root, { 300, 300 }, pinnedEnvironment());
        EXPECT_EQ(root.frame().size(), QSizeF(60, 35));
        EXPECT_EQ(x.frame().left() - root.frame().left(), aX);
        EXPECT_EQ(y.frame().top() - root.frame().top(), 25);
    }
}

TEST(StackLayout, FlexibleChildrenShareWhatTheFixedOnesLeave)
{
    const View fixed = box(100, 10);
    const View first = Rectangle(AppearanceColor(Qt::blue));
    const View second = Rectangle(AppearanceColor(Qt::green));
    const View root = HStack({ first, fixed, second }).spacing(10);
    layoutView(root, { 400, 50 }, pinnedEnvironment());
    // 400 - 2 × 10 spacing - 100 fixed leaves 280 for the two flexible children.
    EXPECT_EQ(first.frame(), rect(0, 0, 140, 50));
    EXPECT_EQ(fixed.frame(), rect(150, 20, 100, 10));
    EXPECT_EQ(second.frame(), rect(260, 0, 140, 50));
}

TEST(StackLayout, SpacerPushesFollowingChildrenToTheEndAndKeepsItsMinimum)
{
    const View left = box(50, 10), right = box(70, 10), spacer = Spacer(30);
    const View root = HStack({ left, spacer, right }).spacing(0);
    layoutView(root, { 300, 10 }, pinnedEnvironment());
    EXPECT_EQ(right.frame().right(), 300);
    EXPECT_EQ(spacer.frame().width(), 180);
    // Ideal: the spacer shrinks to its minimum length.
    layoutView(root.fixedSize(), { 300, 10 }, pinnedEnvironment());
    EXPECT_EQ(spacer.frame().width(), 30);
    EXPECT_EQ(root.frame().width(), 150);
    // A spacer in a vertical stack grows vertically and takes no width.
    const View column = Spacer();
    const View tall = VStack({ box(20, 20), column }).spacing(0);
    layoutView(tall, { 100, 200 }, pinnedEnvironment());
    EXPECT_EQ(column.frame().size(), QSizeF(0, 180));
}

TEST(StackLayout, SpacersTakeWhatTheContentLeaves)
{
    const QString words = QStringLiteral("Text that fits beside its spacer");
    const View text = Text(words);
    const View spacer = Spacer();
    const View fixed = box(30, 10);
    const View root = HStack({ box(50, 10), text, spacer, fixed }).spacing(10);
    layoutView(root, { 500, 100 }, pinnedEnvironment());
    EXPECT_NEAR(text.frame().width(), textWidth(words), 0.01);
    EXPECT_NEAR(spacer.frame().width(), 500 - 30 - 50 - 30 - textWidth(words), 0.01);
}

TEST(StackLayout, HigherPriorityChildIsSizedFirst)
{
    const QString longText = QStringLiteral("A rather long line of text that needs space");
    const View low = Text(longText).lineLimit(1);
    const View high = Text(longText).lineLimit(1).layoutPriority(1);
    const View root = HStack({ low, high }).spacing(0);
    const double full = textWidth(longText);
    layoutView(root, { full + 40, 100 }, pinnedEnvironment());
    // The priority child takes its whole width; the other gets the 40 points left.
    EXPECT_NEAR(high.frame().width(), full, 0.01);
    EXPECT_LE(low.frame().width(), 40);
}

TEST(StackLayout, LeastFlexibleChildIsSizedFirstWithinOnePriority)
{
    // A short text wants less than an equal share and gives the rest to the long one.
    const View shortText = Text(QStringLiteral("Hi")).lineLimit(1);
    const View longText = Text(QStringLiteral("A much longer text that truncates")).lineLimit(1);
    const View root = HStack({ longText, shortText }).spacing(0);
    layoutView(root, { 200, 100 }, pinnedEnvironment());
    EXPECT_NEAR(shortText.frame().width(), textWidth(QStringLiteral("Hi")), 0.01);
    // The long one is cut at a glyph boundary, so it may end a little short of its share.
    EXPECT_LE(longText.frame().width() + shortText.frame().width(), 200);
    EXPECT_GT(longText.frame().width() + shortText.frame().width(), 190);
}

TEST(StackLayout, FirstTextBaselineAlignmentLinesUpBaselines)
{
    const View big = Text(QStringLiteral("Big")).font(Font::system(34));
    const View small = Text(QStringLiteral("small")).font(Font::system(12));
    const View root = HStack({ big, small }).alignment(VerticalAlignment::FirstTextBaseline);
    layoutView(root, { 400, 400 }, pinnedEnvironment());
    FontFamilies families;
    families.defaultFamily = pinnedFamily();
    const double bigAscent = QFontMetricsF(toQFont(Font::system(34), families), referenceDevice()).ascent();
    const double smallAscent = QFontMetricsF(toQFont(Font::system(12), families), referenceDevice()).ascent();
    EXPECT_NEAR(big.frame().top() + bigAscent, small.frame().top() + smallAscent, 0.01);
    EXPECT_NEAR(root.frame().height(), big.frame().height(), 0.01);
}

// A leaf that records every offer it is asked to size itself for.
class ProbeNode : public Node
{
public:
    std::vector<ProposedSize> offers;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &) override
    {
        offers.push_back(proposal);
        return proposal.replacingUnspecified({ 50, 20 }).boundedTo({ 50, 1000 });
    }
};

TEST(StackLayout, EachViewIsMeasuredOncePerOfferInAPass)
{
    auto probe = std::make_shared<ProbeNode>();
    const View root
        = VStack({ HStack({ View(probe), Text(QStringLiteral("Beside")) }), Text(QStringLiteral("Below")) })
              .padding(8);
    layoutView(root, { 300, 400 }, pinnedEnvironment());
    const std::vector<ProposedSize> firstPass = probe->offers;
    for (std::size_t i = 0; i < firstPass.size(); ++i) {
        for (std::size_t j = i + 1; j < firstPass.size(); ++j)
            EXPECT_FALSE(firstPass[i] == firstPass[j]) << "offer " << i << " measured again at " << j;
    }
    // Two stacks deep: minimum, maximum and share for each of the outer stack's offers.
    EXPECT_LE(firstPass.size(), 12u);
    // A new pass in an equal environment keeps every measurement; a changed one measures afresh.
    layoutView(root, { 300, 400 }, pinnedEnvironment());
    EXPECT_EQ(probe->offers.size(), firstPass.size());
    Environment dark = pinnedEnvironment();
    dark.appearance = Appearance::Dark;
    layoutView(root, { 300, 400 }, dark);
    EXPECT_EQ(probe->offers.size(), 2 * firstPass.size());
}

TEST(StackLayout, ANewPassMeasuresOnlyWhatChangedAndPlacesEverythingAnew)
{
    auto probe = std::make_shared<ProbeNode>();
    // Pressing the button makes it taller, which moves the probe below it.
    const View button = Button(Text(QStringLiteral("Press")), [] {},
        [](const View &label, bool pressed) { return label.padding(pressed ? 20 : 4); });
    // The probe is always offered its frame's size, whatever its stack does.
    const View below = View(probe).frame(50.0, 20.0);
    const View root = VStack({ button, below }).padding(8);
    layoutView(root, { 300, 400 }, pinnedEnvironment());
    const std::size_t offers = probe->offers.size();
    const QRectF buttonFrame = button.frame();
    const QRectF probeFrame = below.frame();

    ASSERT_TRUE(button.node()->setPressed(true));
    layoutView(root, { 300, 400 }, pinnedEnvironment());
    EXPECT_NEAR(button.frame().height(), buttonFrame.height() + 32, 0.01);
    EXPECT_NEAR(below.frame().top(), probeFrame.top() + 16, 0.01);

    // A new size moves every frame; the probe, offered what it was before, is not asked again.
    layoutView(root, { 200, 400 }, pinnedEnvironment());
    EXPECT_NEAR(probeFrame.center().x(), 150, 0.01);
    EXPECT_NEAR(below.frame().center().x(), 100, 0.01);
    EXPECT_EQ(probe->offers.size(), offers);
}

TEST(StackLayout, ContentBuiltDuringLayoutIsMeasuredAgainInANewEnvironment)
{
    // The reader's content keeps its nodes while the reader's size stays, but takes each new
    // environment while it is placed.
    const View text = Text(QStringLiteral("Grows"));
    const View root = GeometryReader([text](QSizeF) { return text.padding(2); }).frame(300.0, 200.0);
    Environment small = pinnedEnvironment();
    small.font = Font::system(12);
    layoutView(root, { 300, 200 }, small);
    const double smallHeight = text.frame().height();
    Environment large = small;
    large.font = Font::system(30);
    layoutView(root, { 300, 200 }, large);
    EXPECT_GT(text.frame().height(), 2 * smallHeight);
    layoutView(root, { 300, 200 }, small);
    EXPECT_NEAR(text.frame().height(), smallHeight, 0.01);
}

TEST(StackLayout, EmptyStackTakesNoSpace)
{
    const View root = VStack({}).padding(EdgeInsets::all(0));
    layoutView(root, { 100, 100 }, pinnedEnvironment());
    EXPECT_EQ(root.frame().size(), QSizeF(0, 0));
}

TEST(StackLayout, NothingTakesNoPlaceAndNoSpacing)
{
    for (const Axis axis : { Axis::Vertical, Axis::Horizontal }) {
        const View first = box(20, 20), second = box(20, 20);
        const std::vector<View> children { View(), first, View(), second, View() };
        const View root = (axis == Axis::Vertical ? VStack(children) : HStack(children)).spacing(10);
        layoutView(root, { 300, 300 }, pinnedEnvironment());
        EXPECT_EQ(root.frame().size(), axis == Axis::Vertical ? QSizeF(20, 50) : QSizeF(50, 20));
        EXPECT_EQ(second.frame().topLeft() - first.frame().topLeft(),
            axis == Axis::Vertical ? QPointF(0, 30) : QPointF(30, 0));
    }
}

TEST(StackLayout, ExtremeSpacingsAndPaddingsStillLayOutAndPaint)
{
    // Spacings and paddings come from board definitions times a density: finite numbers whose
    // sums overflow must not reach the painter as undefined sizes.
    const double values[] = { 1e308, -1e308, std::numeric_limits<double>::quiet_NaN(), unbounded, -5 };
    for (double value : values) {
        const View text = Text(QStringLiteral("a b c"));
        const View root
            = VStack({ HStack({ text, Spacer(), Text(QStringLiteral("d")) }).spacing(value),
                         FlowLayout::make(value, { Text(QStringLiteral("e")), Text(QStringLiteral("f")) }),
                         Text(QStringLiteral("g")).padding(value).padding(value) })
                  .spacing(value);
        const QImage image = renderImage(root, { 200, 200 }, pinnedEnvironment(), 1, Qt::white);
        EXPECT_FALSE(image.isNull()) << value;
    }
}
