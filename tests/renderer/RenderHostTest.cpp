#include "renderer/host/RenderHost.h"

#include "PinnedFont.h"
#include "renderer/Renderer.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace vorn;
using namespace vorn::testing;

TEST(RenderHost, ScalesTheTreeAndRoutesClicksAndKeys)
{
    int taps = 0;
    int builds = 0;
    std::vector<Qt::Key> keys;
    RenderHost host;
    host.setEnvironment(pinnedEnvironment());
    host.setScale(2);
    host.resize(400, 200);
    host.setContent([&] {
        ++builds;
        return HStack(
            { Rectangle(AppearanceColor(Qt::red)).frame(50.0, 50.0).onTap([&taps] { ++taps; }), Spacer() })
            .frame(200.0, 100.0, Alignment::topLeading())
            .onKeyPress([&keys](QKeyCombination key) {
                keys.push_back(key.key());
                return key.key() == Qt::Key_Space;
            });
    });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // The 50-point square covers 100 device pixels at scale 2.
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(90, 90));
    EXPECT_EQ(taps, 1);
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(110, 90));
    EXPECT_EQ(taps, 1);

    QTest::keyClick(&host, Qt::Key_Space);
    QTest::keyClick(&host, Qt::Key_Left);
    EXPECT_EQ(keys, (std::vector<Qt::Key> { Qt::Key_Space, Qt::Key_Left }));

    const int before = builds;
    host.refresh();
    EXPECT_EQ(builds, before + 1);
    const QImage shot = host.grab().toImage();
    EXPECT_EQ(shot.pixelColor(90 * shot.width() / 400, 90 * shot.width() / 400), QColor(Qt::red));
}

TEST(RenderHost, AButtonShowsItsPressedLookUntilReleasedAndActsOnRelease)
{
    int presses = 0;
    RenderHost host;
    host.setEnvironment(pinnedEnvironment());
    host.setBackground(Qt::black);
    host.resize(200, 60);
    const VornButtonStyle style { VornButtonStyle::Secondary {}, true, brandAccent() };
    host.setContent([&] { return style.button(Text(QString()), [&presses] { ++presses; }); });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    const QColor fill = secondaryFill().resolve(Appearance::Light);
    auto pixel = [&host] {
        const QImage shot = host.grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    };
    EXPECT_EQ(pixel(), fill);
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_NEAR(pixel().red(), fill.red() * 0.75, 2);
    EXPECT_EQ(presses, 0);
    QTest::mouseRelease(&host, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(pixel(), fill);
    EXPECT_EQ(presses, 1);

    // Released away from the button: no action.
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(100, 30));
    QTest::mouseRelease(&host, Qt::LeftButton, {}, QPoint(100, 59));
    EXPECT_EQ(presses, 1);
}

TEST(RenderHost, DrawsItsShapesInPlaceInsideAWindow)
{
    // Inside a window the host paints into the window's buffer at its own offset; shapes copied
    // from kept pictures land where drawn shapes would.
    QWidget window;
    window.resize(300, 220);
    auto *host = new RenderHost(&window);
    host->setGeometry(40, 60, 200, 100);
    host->setEnvironment(pinnedEnvironment());
    host->setContent([] {
        return RoundedRectangle(8, AppearanceColor(Qt::blue))
            .frame(100.0, 50.0)
            .frame(200.0, 100.0, Alignment::topLeading());
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int paint = 0; paint < 2; ++paint) {
        const QImage shot = window.grab().toImage();
        const double ratio = shot.devicePixelRatio();
        const auto at = [&](int x, int y) { return shot.pixelColor(QPoint(x, y) * ratio); };
        EXPECT_EQ(at(40 + 50, 60 + 25), QColor(Qt::blue)) << "paint " << paint;
        EXPECT_EQ(at(40 + 96, 60 + 46), QColor(Qt::blue)) << "paint " << paint;
        EXPECT_NE(at(40 + 104, 60 + 25), QColor(Qt::blue)) << "paint " << paint;
        EXPECT_NE(at(40 + 50, 60 + 54), QColor(Qt::blue)) << "paint " << paint;
    }
}

// The host lays its tree out again without building it after a press, another environment and a
// resize; a flattened view then shows what that layout placed, not the picture it kept.
TEST(RenderHost, AFlattenedViewShowsWhatEachNewLayoutPlaces)
{
    RenderHost host;
    host.setEnvironment(pinnedEnvironment());
    host.resize(200, 100);
    const auto look = [](const View &label, bool pressed) {
        return label.background(EnvironmentReader([pressed](const Environment &environment) {
            const bool dark = environment.appearance == Appearance::Dark;
            return Rectangle(AppearanceColor(pressed ? Qt::green : dark ? Qt::blue : Qt::red));
        }));
    };
    host.setContent([&] {
        return Button(
            Spacer().frame(60.0, 40.0), [] {}, look)
            .flattened();
    });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const auto pixel = [&host](QPoint at) {
        const QImage shot = host.grab().toImage();
        return shot.pixelColor(at * shot.devicePixelRatio());
    };
    EXPECT_EQ(pixel(QPoint(100, 50)), QColor(Qt::red));

    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(pixel(QPoint(100, 50)), QColor(Qt::green)) << "pressed";
    QTest::mouseRelease(&host, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(pixel(QPoint(100, 50)), QColor(Qt::red)) << "released";

    host.setEnvironment(pinnedEnvironment(Appearance::Dark));
    EXPECT_EQ(pixel(QPoint(100, 50)), QColor(Qt::blue)) << "dark";

    // Wider, the centred button moves 50 points right.
    host.resize(300, 100);
    EXPECT_EQ(pixel(QPoint(170, 50)), QColor(Qt::blue)) << "resized";
    EXPECT_NE(pixel(QPoint(80, 50)), QColor(Qt::blue)) << "resized";
}

// The card player and the live canvas build a new tree on every change: the tree on show lives
// until the next one is laid out, so that the new one finds its texts shaped, and a tree replaced
// before it was ever laid out goes at once.
TEST(RenderHost, KeepsTheTreeOnShowUntilTheNextIsLaidOut)
{
    // Each tree built holds a token of its own; each layout notes which trees were alive then.
    std::vector<std::weak_ptr<int>> trees;
    std::vector<std::string> aliveAtLayout;
    const auto alive = [&trees] {
        std::string numbers;
        for (std::size_t i = 0; i < trees.size(); ++i) {
            if (!trees[i].expired())
                numbers += (numbers.empty() ? "" : " ") + std::to_string(i);
        }
        return numbers;
    };
    RenderHost host;
    host.resize(100, 100);
    host.setContent([&] {
        auto token = std::make_shared<int>(int(trees.size()));
        trees.push_back(token);
        return GeometryReader([&, token](QSizeF) {
            aliveAtLayout.push_back(alive());
            return View();
        });
    });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    host.grab();
    EXPECT_EQ(alive(), "0");

    host.refresh();
    EXPECT_EQ(alive(), "0 1");
    host.grab();
    EXPECT_EQ(alive(), "1");

    host.refresh();
    host.refresh();
    EXPECT_EQ(alive(), "1 3");
    host.grab();
    EXPECT_EQ(alive(), "3");
    EXPECT_EQ(aliveAtLayout, (std::vector<std::string> { "0", "0 1", "1 3" }));
}
