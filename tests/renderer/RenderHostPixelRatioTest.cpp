#include "renderer/Renderer.h"
#include "renderer/host/RenderHost.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Runs on two offscreen screens side by side (data/two-screens.json): the first of one device
// pixel per pixel, the second of two.
TEST(RenderHostPixelRatio, TheTreeIsLaidOutAgainInTheRatioOfTheScreenItMovesTo)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_DOUBLE_EQ(screens[1]->devicePixelRatio(), 2);

    std::vector<double> laidOut;
    RenderHost host;
    host.resize(200, 100);
    host.setContent([&laidOut] {
        return EnvironmentReader([&laidOut](const Environment &environment) {
            laidOut.push_back(environment.devicePixelRatio);
            return Rectangle(AppearanceColor(Qt::red));
        });
    });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !laidOut.empty(); }));
    EXPECT_EQ(laidOut, std::vector<double> { 1 });

    host.windowHandle()->setScreen(screens[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return laidOut.size() == 2; }));
    EXPECT_EQ(laidOut.back(), 2);

    // Painting again on the same screen lays out nothing more.
    const int layouts = host.layoutCount();
    host.repaint();
    EXPECT_EQ(host.layoutCount(), layouts);

    host.windowHandle()->setScreen(screens[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return laidOut.size() == 3; }));
    EXPECT_EQ(laidOut.back(), 1);
}

} // namespace
