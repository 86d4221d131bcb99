#include "PinnedFont.h"
#include "renderer/Renderer.h"
#include "renderer/node/ButtonNode.h"
#include "renderer/node/ShapeNode.h"
#include "renderer/node/TextNode.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

std::vector<QString> texts(const View &view)
{
    std::vector<QString> result;
    for (TextNode *node : nodesOf<TextNode>(view.node()))
        result.push_back(node->shapedInFrame()->lineText(0));
    return result;
}

} // namespace

TEST(VornButtonStyle, FullWidthSpansTheOfferOtherwiseHugsTheLabel)
{
    const VornButtonStyle full { VornButtonStyle::Secondary {}, true, brandAccent() };
    const View wide = full.button(Text(QStringLiteral("Save")), [] {});
    layoutView(wide.frame(300.0, std::nullopt), { 500, 500 }, pinnedEnvironment());
    EXPECT_EQ(wide.frame().width(), 300);
    EXPECT_GE(wide.frame().height(), 50);

    const VornButtonStyle compact { VornButtonStyle::Secondary {}, false, brandAccent() };
    const View narrow = compact.button(Text(QStringLiteral("Save")), [] {});
    layoutView(narrow.frame(300.0, std::nullopt), { 500, 500 }, pinnedEnvironment());
    EXPECT_NEAR(
        narrow.frame().width(), textWidth(QStringLiteral("Save"), 14, FontWeight::Semibold) + 32, 0.01);
    EXPECT_GE(narrow.frame().height(), 36);
}

TEST(VornButtonStyle, ColoursByKindAndPressedOpacity)
{
    const AppearanceColor tint(QColor(0, 120, 255));
    const VornButtonStyle tinted { VornButtonStyle::Tinted { tint, std::nullopt }, false, brandAccent() };
    const QColor ink = tinted.foreground().resolve(Appearance::Light);
    EXPECT_NE(ink, tint.resolve(Appearance::Light));
    EXPECT_NE(ink, labelColor().resolve(Appearance::Light));
    EXPECT_EQ(tinted.fill(), tint.opacity(0.15));
    const VornButtonStyle inked { VornButtonStyle::Tinted { tint, AppearanceColor(Qt::red) }, false,
        brandAccent() };
    EXPECT_EQ(inked.foreground(), AppearanceColor(Qt::red));
    const VornButtonStyle primary { VornButtonStyle::Primary {}, false, brandAccent() };
    EXPECT_EQ(primary.fill(), brandAccent());
    EXPECT_EQ(primary.foreground(), onBrandAccent());

    // A pressed secondary button draws its capsule at 0.75 opacity: a lighter fill over black.
    const VornButtonStyle secondary { VornButtonStyle::Secondary {}, false, brandAccent() };
    const View pressed = secondary.makeBody(Text(QString()), true).frame(100.0, 40.0);
    const View released = secondary.makeBody(Text(QString()), false).frame(100.0, 40.0);
    const QColor fill = secondaryFill().resolve(Appearance::Light);
    EXPECT_EQ(renderImage(released, { 100, 40 }, pinnedEnvironment(), 1, Qt::black).pixelColor(50, 20), fill);
    const QColor faded
        = renderImage(pressed, { 100, 40 }, pinnedEnvironment(), 1, Qt::black).pixelColor(50, 20);
    EXPECT_NEAR(faded.red(), fill.red() * 0.75, 2);
}

TEST(VornButtonStyle, TheWholeCapsuleTakesClicksAndShowsThePressedLook)
{
    int presses = 0;
    const VornButtonStyle style { VornButtonStyle::Primary {}, true, brandAccent() };
    const View button = style.button(Text(QStringLiteral("Go")), [&presses] { ++presses; });
    layoutView(button, { 300, 60 }, pinnedEnvironment());
    EXPECT_TRUE(clickView(button, { 5, 30 })); // far from the label, still on the capsule
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(clickView(button, { 5, 70 }));
}

TEST(VornChip, LabelAndFillFollowTheFirstRuleThatApplies)
{
    const AppearanceColor hue(QColor(0, 160, 80));
    const AppearanceColor ink(QColor(200, 0, 0));
    struct Case
    {
        VornChip chip;
        AppearanceColor label;
        AppearanceColor fill;
    };
    const Case cases[] = {
        { { .text = QStringLiteral("a"), .color = hue, .ink = ink, .selected = true }, contrastInk(),
            labelColor() },
        { { .text = QStringLiteral("a"), .color = hue, .ink = ink }, ink, hue.opacity(0.15) },
        { { .text = QStringLiteral("a"), .color = hue }, readableInk(hue), hue.opacity(0.15) },
        { { .text = QStringLiteral("a") }, labelColor(), secondaryFill() },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.chip.labelInk(), c.label);
        EXPECT_EQ(c.chip.capsuleFill(), c.fill);
    }
}

TEST(VornChip, SizesPadTheOneLineLabel)
{
    const View small = VornChip { .text = QStringLiteral("Tag"), .size = VornChip::Size::Small }.body();
    layoutView(small.fixedSize(), { 300, 300 }, pinnedEnvironment());
    EXPECT_NEAR(small.frame().width(), textWidth(QStringLiteral("Tag"), 12, FontWeight::Medium) + 16, 0.01);
    EXPECT_NEAR(small.frame().height(), lineHeight(12) + 8, 0.5);

    const View regular = VornChip { .text = QStringLiteral("Tag") }.body();
    layoutView(regular.fixedSize(), { 300, 300 }, pinnedEnvironment());
    EXPECT_NEAR(
        regular.frame().width(), textWidth(QStringLiteral("Tag"), 14, FontWeight::Semibold) + 24, 0.01);
}

TEST(VornEmptyState, ShowsOnlyWhatApplies)
{
    VornEmptyState compact { .tint = AppearanceColor(Qt::gray),
        .title = QStringLiteral("None yet"),
        .message = QStringLiteral("Hidden when compact"),
        .compact = true };
    const View small = compact.body();
    layoutView(small, { 300, 100 }, pinnedEnvironment());
    EXPECT_EQ(texts(small), std::vector<QString> { QStringLiteral("None yet") });
    EXPECT_EQ(small.frame().width(), 300);

    VornEmptyState full { .icon = VornEmptyState::Emoji { QStringLiteral("X") },
        .tint = AppearanceColor(Qt::gray),
        .title = QStringLiteral("Nothing"),
        .message = QStringLiteral("Add one"),
        .actionTitle = QStringLiteral("Add") };
    const View withoutAction = full.body();
    layoutView(withoutAction, { 600, 400 }, pinnedEnvironment());
    EXPECT_EQ(nodesOf<ButtonNode>(withoutAction.node()).size(), 0u);
    EXPECT_EQ(texts(withoutAction),
        (std::vector<QString> { QStringLiteral("X"), QStringLiteral("Nothing"), QStringLiteral("Add one") }));
    EXPECT_EQ(withoutAction.frame().size(), QSizeF(600, 400));

    full.action = [] {};
    const View withAction = full.body();
    layoutView(withAction, { 600, 400 }, pinnedEnvironment());
    EXPECT_EQ(nodesOf<ButtonNode>(withAction.node()).size(), 1u);
}

TEST(VornDateTile, UpperCasesTheMonthAndKeepsAMinimumWidth)
{
    const View tile
        = VornDateTile { QStringLiteral("jan"), QStringLiteral("7"), AppearanceColor(Qt::blue) }.body();
    layoutView(tile.fixedSize(), { 300, 300 }, pinnedEnvironment());
    EXPECT_EQ(texts(tile), (std::vector<QString> { QStringLiteral("JAN"), QStringLiteral("7") }));
    EXPECT_EQ(tile.frame().width(), 44);
    EXPECT_NEAR(tile.frame().height(), lineHeight(12) + lineHeight(22) + 8, 0.01);
}
