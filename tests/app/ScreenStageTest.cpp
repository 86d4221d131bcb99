/*
 * Checks how ScreenStage fits a preset into the space it has, and when it keeps its screen widget
 * or builds another. The fit takes the smaller of the two side ratios and centres the result. A
 * change of preset id, form, server or generation replaces the screen, while a change of size
 * rescales the one that is there. The widget tests share a stage of 1000 × 700, from which their
 * expected rectangles follow, and change the model, which the stage follows at once.
 */
#include "app/ScreenStage.h"

#include "ShellTestSupport.h"
#include "app/NativeScreenView.h"
#include "app/ScreenMenu.h"
#include "app/WebDeckScreen.h"
#include "webdeck/DeckWebView.h"

#include <QPointer>
#include <QTest>
#include <QWebEnginePage>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

using namespace vorn;
using namespace vorn::test;

namespace {

TEST(StageScale, FitsThePresetByTheSmallerRatio)
{
    struct Case
    {
        QSizeF space;
        QSizeF preset;
        double scale;
        QRectF screen;
    };
    // In the first case 1000 / 1280 is 0.78125 and 700 / 800 is 0.875, so the width decides. The
    // height becomes 800 × 0.78125 = 625, and half of the 75 left over, 37.5, goes above the
    // screen.
    const Case cases[] = {
        { { 1000, 700 }, { 1280, 800 }, 0.78125, { 0, 37.5, 1000, 625 } },
        { { 960, 700 }, { 1920, 1080 }, 0.5, { 0, 80, 960, 540 } },
        { { 1400, 820 }, { 640, 360 }, 2.1875, { 0, 16.25, 1400, 787.5 } }, // enlarged
        { { 1280, 800 }, { 640, 400 }, 2, { 0, 0, 1280, 800 } }, // equal ratios: fills exactly
        { { 400, 900 }, { 800, 600 }, 0.5, { 0, 300, 400, 300 } },
    };
    for (const Case &c : cases) {
        const std::optional<double> scale = ScreenStage::scale(c.space, c.preset);
        ASSERT_TRUE(scale.has_value());
        EXPECT_DOUBLE_EQ(*scale, c.scale) << c.preset.width() << "x" << c.preset.height();
        EXPECT_EQ(ScreenStage::screenRect(c.space, c.preset), c.screen) << c.preset.width();
    }
}

TEST(StageScale, APresetWithoutAPositiveSizeHasNoScale)
{
    EXPECT_FALSE(ScreenStage::scale({ 1000, 700 }, { 0, 800 }).has_value());
    EXPECT_FALSE(ScreenStage::scale({ 1000, 700 }, { 1280, -1 }).has_value());
    // screenRect has no optional to return: a preset without a scale gets an empty rectangle,
    // which the stage's visibility test below relies on.
    EXPECT_TRUE(ScreenStage::screenRect({ 1000, 700 }, { 0, 0 }).isEmpty());
    // The largest side is inclusive, and one more on either side alone is enough to refuse the
    // preset.
    EXPECT_TRUE(ScreenStage::scale({ 1000, 700 }, { ScreenStage::maxPresetSide, 1 }).has_value());
    EXPECT_FALSE(ScreenStage::scale({ 1000, 700 }, { ScreenStage::maxPresetSide + 1, 800 }).has_value());
    EXPECT_FALSE(ScreenStage::scale({ 1000, 700 }, { 1280, ScreenStage::maxPresetSide + 1 }).has_value());
}

class ScreenStageTest : public testing::Test, public ShellFixture
{
protected:
    ScreenStageTest()
    {
        // Selected before the stage is built, so that its first screen is already the native one.
        model->setSelectedID(QStringLiteral("appletv"));
        stage = std::make_unique<ScreenStage>(*model, stores);
        stage->resize(1000, 700);
        stage->show();
    }
    // The stage uses the fixture's model and stores, so it goes before them.
    ~ScreenStageTest() override { stage.reset(); }

    std::unique_ptr<ScreenStage> stage;
};

TEST_F(ScreenStageTest, TheIdentityJoinsPresetFormServerAndGeneration)
{
    DevicePreset preset = model->preset();
    // The server and the generation are the arguments given, not the model's own. The size is not
    // part of the text, which is why editing it keeps the screen.
    EXPECT_EQ(ScreenStage::identity(preset, QUrl(QStringLiteral("http://h:3001")), 7),
        QStringLiteral("appletv|native|http://h:3001|7"));
}

TEST_F(ScreenStageTest, EachKeyChangeBuildsAFreshScreen)
{
    // The changes run one after another on the same stage, each from the state the last one left;
    // the form, for instance, is flipped on the preset chosen just before.
    const std::vector<std::pair<const char *, std::function<void()>>> changes {
        { "reload", [&] { ScreenMenu::reload(*model); } },
        { "forget", [&] { model->forgetDevice(); } },
        { "server", [&] { model->setServer(QUrl(server.baseUrl().toString() + QStringLiteral("other/"))); } },
        { "preset", [&] { model->setSelectedID(QStringLiteral("firetv")); } },
        { "form",
            [&] {
                DevicePreset preset = model->preset();
                // Flips whichever form the preset has, so the key changes in either case.
                preset.form = preset.form == DrawForm::Native ? DrawForm::Html : DrawForm::Native;
                model->setPreset(preset);
            } },
    };
    for (const auto &[name, change] : changes) {
        // A QPointer turns null when its object is destroyed. Checked right after the change, it
        // shows that the old screen is gone by then and not merely hidden.
        const QPointer<ScaledScreenWidget> before = stage->screen();
        change();
        EXPECT_TRUE(before.isNull()) << name;
        ASSERT_NE(stage->screen(), nullptr) << name;
        EXPECT_TRUE(stage->screen()->isVisible()) << name;
    }
}

TEST_F(ScreenStageTest, EditingTheSizeKeepsTheScreenAndItsDeck)
{
    auto *native = qobject_cast<NativeScreenView *>(stage->screen());
    ASSERT_NE(native, nullptr);
    // Without a deck at this point, its survival below would show nothing.
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return native->screen().state().deck.has_value(); }));
    const DevicePreset original = model->preset();
    EXPECT_EQ(native->geometry(),
        ScreenStage::screenRect({ 1000, 700 }, QSizeF(original.width, original.height)).toRect());

    DevicePreset preset = model->preset();
    // A square of 1000 is held by the height: 700 / 1000 is 0.7, which gives 700 × 700 with (1000
    // − 700) / 2 = 150 free on the left.
    preset.width = 1000;
    preset.height = 1000;
    model->setPreset(preset);
    EXPECT_EQ(stage->screen(), native);
    EXPECT_TRUE(native->screen().state().deck.has_value());
    // The widget stays, but its screen has to learn the new size.
    EXPECT_EQ(native->screen().preset().width, 1000);
    EXPECT_EQ(native->geometry(), QRect(150, 0, 700, 700));
}

TEST_F(ScreenStageTest, AClickOnTheSleepCoverWakesTheScreen)
{
    EXPECT_FALSE(stage->cover()->isVisible());
    model->setAsleep(true);
    ASSERT_TRUE(stage->cover()->isVisible());
    // The cover lies over the screen alone, so a click in the margin misses it and leaves the
    // model asleep.
    EXPECT_EQ(stage->cover()->geometry(), stage->screen()->geometry());

    QTest::mouseClick(stage.get(), Qt::LeftButton, {}, QPoint(500, 20)); // the margin above the screen
    EXPECT_TRUE(model->asleep());

    QTest::mouseClick(stage->cover(), Qt::LeftButton);
    EXPECT_FALSE(model->asleep());
    EXPECT_FALSE(stage->cover()->isVisible());
    ASSERT_FALSE(model->entries().isEmpty());
    // The newest log entry comes first.
    EXPECT_EQ(model->entries().first().text, QStringLiteral("Woken by a click."));
}

// Sizes typed into the panel: a screen without a finite scale is not shown; any other one is
// drawn, also with a live session on, however far it is shrunk.
TEST_F(ScreenStageTest, OddPresetSizesAreDrawnOrLeftOutWithoutFailing)
{
    constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    const std::pair<std::int64_t, std::int64_t> sizes[] = {
        { 0, 800 },
        { 1280, 0 },
        { -1280, 800 },
        { 1, 1 },
        { 100000, 100000 },
        { huge, huge },
        { huge, 1 },
        { 1, huge },
    };
    for (const auto &[width, height] : sizes) {
        DevicePreset preset = model->preset();
        // The sizes follow each other on one stage, so the screen also has to come back after a
        // size that hid it. 1 × 1 is enlarged to 700 × 700.
        preset.width = width;
        preset.height = height;
        model->setPreset(preset);
        auto *native = qobject_cast<NativeScreenView *>(stage->screen());
        ASSERT_NE(native, nullptr);
        const QRect area
            = ScreenStage::screenRect({ 1000, 700 }, QSizeF(double(width), double(height))).toRect();
        // Whether a size is shown is derived from screenRect, rounded to whole pixels, so a strip
        // too thin to fill a pixel can count as empty and be hidden.
        EXPECT_EQ(native->isVisible(), !area.isEmpty()) << width << "x" << height;
        native->screen().applyLive(Deck::Live { QStringLiteral("s1"), QStringLiteral("Ada"), {}, {} });
        // grab() paints at once, so a size that breaks the drawing fails here, under its own
        // numbers. The live session is then taken off, and the plain screen is painted at the same
        // size.
        EXPECT_FALSE(stage->grab().isNull()) << width << "x" << height;
        native->screen().applyLive(std::nullopt);
        EXPECT_FALSE(stage->grab().isNull()) << width << "x" << height;
    }
}

TEST_F(ScreenStageTest, AnHtmlPresetShowsTheServersPageInItsStoreZoomedToTheStage)
{
    model->setSelectedID(QStringLiteral("zc002"));
    auto *web = qobject_cast<WebDeckScreen *>(stage->screen());
    ASSERT_NE(web, nullptr);
    const QString id = QStringLiteral("zc002");
    EXPECT_EQ(web->host()->account(), PlayerModel::webCookieKey(model->server(), id, model->storeID(id)));
    // Relative to the web screen, which itself sits lower on the stage. 1280 × 800 at 0.78125 is
    // 1000 × 625.
    EXPECT_EQ(web->host()->geometry(), QRect(0, 0, 1000, 625));
    // The zoom equals the stage's scale, so the page still lays itself out 1280 wide.
    EXPECT_DOUBLE_EQ(web->host()->page()->zoomFactor(), 1000.0 / 1280);
    // The page itself asks, as the photo frame.
    EXPECT_TRUE(TestScreenServer::waitUntil(
        [&] {
            // The server also gets other requests, so the whole record is searched for one with
            // both the page's path and the preset's user agent.
            const QList<RecordedRequest> requests = server.requests();
            return std::any_of(requests.cbegin(), requests.cend(), [&](const RecordedRequest &request) {
                return request.path == "/screen"
                    && request.header("User-Agent") == model->preset().headerUserAgent().toUtf8();
            });
        },
        std::chrono::seconds(60)));

    DevicePreset preset = model->preset();
    // 1000 / 2000 and 700 / 1400 are both 0.5; the page is zoomed anew in the same widget.
    preset.width = 2000;
    preset.height = 1400;
    model->setPreset(preset);
    EXPECT_EQ(stage->screen(), web);
    EXPECT_DOUBLE_EQ(web->host()->page()->zoomFactor(), 0.5);
}

TEST_F(ScreenStageTest, AnUnknownSelectedIdShowsThePhotoFrame)
{
    model->setSelectedID(QStringLiteral("gone"));
    EXPECT_EQ(qobject_cast<NativeScreenView *>(stage->screen()), nullptr);
    // The fallback is told by its form and its size: (700 − 625) / 2 is 37.5, which rounds to 38.
    EXPECT_EQ(stage->screen()->geometry(), QRect(0, 38, 1000, 625)); // 1280 × 800, html form
}

} // namespace
