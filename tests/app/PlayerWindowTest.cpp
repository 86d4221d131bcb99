#include "app/PlayerWindow.h"

#include "ShellTestSupport.h"
#include "app/NativeScreenView.h"
#include "app/ScreenMenu.h"
#include "app/ScreenStage.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

class PlayerWindowTest : public testing::Test, public ShellFixture
{
protected:
    PlayerWindowTest() { window = std::make_unique<PlayerWindow>(*model, stores); }
    ~PlayerWindowTest() override { window.reset(); }

    QStringList menuTitles() const
    {
        QStringList titles;
        for (const QAction *action : window->screenMenu()->actions())
            titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return titles;
    }

    // A native screen in demo mode, holding the keyboard focus, with a live session on; none
    // when the stage shows no native screen or its deck never came.
    NativeScreenView *focusedLiveScreenInDemoMode()
    {
        model->setSelectedID(QStringLiteral("appletv"));
        window->show();
        QApplication::setActiveWindow(window.get());
        auto *screen = qobject_cast<NativeScreenView *>(window->stage()->screen());
        if (!screen
            || !TestScreenServer::waitUntil([&] { return screen->screen().state().deck.has_value(); }))
            return nullptr;
        model->setDemo(true);
        screen->setFocus();
        screen->screen().applyLive(Deck::Live { QStringLiteral("s1"), QStringLiteral("Ada"), {}, {} });
        return screen;
    }

    std::unique_ptr<PlayerWindow> window;
};

TEST_F(PlayerWindowTest, OpensAtItsSizesWithTheScreenMenuAndThePanel)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorn Player"));
    EXPECT_EQ(window->size(), QSize(1400, 820));
    EXPECT_EQ(window->minimumSize(), QSize(640, 400));
    EXPECT_EQ(window->menuBar()->actions().size(), 1);
    EXPECT_EQ(window->menuBar()->actions().first()->text(), QStringLiteral("Screen"));
    EXPECT_EQ(menuTitles(),
        (QStringList { QStringLiteral("Hide Developer Panel"), QStringLiteral("Demo Mode"),
            QStringLiteral("-"), QStringLiteral("Reload"), QStringLiteral("Forget This Device"),
            QStringLiteral("-"), QStringLiteral("Quit") }));
    ASSERT_NE(window->panel(), nullptr);
    EXPECT_EQ(window->panel()->width(), PlayerWindow::panelWidth);
    EXPECT_TRUE(model->entries().isEmpty());
}

TEST_F(PlayerWindowTest, KeysAreTheDesktopCounterpartsAndForgetHasNone)
{
    const ScreenMenu &menu = *window->screenMenu();
    EXPECT_EQ(menu.panelAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    EXPECT_EQ(menu.demoAction()->shortcuts().first(), QKeySequence(QStringLiteral("Ctrl+Meta+F")));
    EXPECT_TRUE(menu.demoAction()->shortcuts().contains(QKeySequence(Qt::Key_F11)));
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::FullScreen))
        EXPECT_TRUE(menu.demoAction()->shortcuts().contains(key)) << key.toString().toStdString();
    EXPECT_EQ(menu.reloadAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_TRUE(menu.forgetAction()->shortcuts().isEmpty());
    EXPECT_EQ(menu.quitAction()->shortcut(), QKeySequence(QKeySequence::Quit));
}

TEST_F(PlayerWindowTest, MenuAndToolbarFlipThePanelAndFollowIt)
{
    const QString key = QKeySequence(QStringLiteral("Ctrl+Alt+D")).toString(QKeySequence::NativeText);
    QAction *button = window->panelButton();
    EXPECT_EQ(button->text(), QStringLiteral("Hide Panel"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Hide the developer panel (") + key + QLatin1Char(')'));

    window->screenMenu()->panelAction()->trigger();
    EXPECT_FALSE(model->panelShown());
    EXPECT_EQ(window->panel(), nullptr);
    EXPECT_EQ(window->screenMenu()->panelAction()->text(), QStringLiteral("Show Developer Panel"));
    EXPECT_EQ(button->text(), QStringLiteral("Show Panel"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Show the developer panel (") + key + QLatin1Char(')'));

    button->trigger();
    EXPECT_TRUE(model->panelShown());
    EXPECT_NE(window->panel(), nullptr);
    EXPECT_EQ(window->screenMenu()->panelAction()->text(), QStringLiteral("Hide Developer Panel"));
}

TEST_F(PlayerWindowTest, ThePanelIsMadeAfreshEachTimeItComesBack)
{
    const QPointer<DeveloperPanel> first = window->panel();
    model->setPanelShown(false);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    model->setPanelShown(true);
    EXPECT_NE(window->panel(), nullptr);
}

TEST_F(PlayerWindowTest, DemoModeGoesFullScreenWithoutThePanelAndEscapeLeavesIt)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    window->screenMenu()->demoAction()->trigger();
    EXPECT_TRUE(model->demo());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(window->panel(), nullptr);
    EXPECT_FALSE(window->menuBar()->isVisible());
    EXPECT_EQ(window->screenMenu()->demoAction()->text(), QStringLiteral("Leave Demo Mode"));

    // The panel flag still flips, but the panel waits for demo mode to end.
    window->screenMenu()->panelAction()->trigger();
    window->screenMenu()->panelAction()->trigger();
    EXPECT_TRUE(model->panelShown());
    EXPECT_EQ(window->panel(), nullptr);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(model->demo());
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_NE(window->panel(), nullptr);
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_EQ(window->screenMenu()->demoAction()->text(), QStringLiteral("Demo Mode"));

    QTest::keyClick(window.get(), Qt::Key_Escape); // outside demo mode: nothing
    EXPECT_FALSE(model->demo());
    EXPECT_FALSE(window->isFullScreen());
}

// Escape reaches the window from the screen, which holds the keyboard focus, unless a live
// session takes it to end itself.
TEST_F(PlayerWindowTest, EscapeOnTheFocusedScreenLeavesDemoModeOutsideALiveSession)
{
    NativeScreenView *screen = focusedLiveScreenInDemoMode();
    ASSERT_NE(screen, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen->screen().state().live.has_value());
    EXPECT_TRUE(model->demo());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(model->demo());
}

// A held Escape that ends a live session is the session's until it is released: its repeats do
// not go on to leave demo mode. The keyboard repeats a held key as pairs of a release and a press,
// both marked as repeats.
TEST_F(PlayerWindowTest, AHeldEscapeThatEndsALiveSessionLeavesDemoModeOnUntilReleased)
{
    NativeScreenView *screen = focusedLiveScreenInDemoMode();
    ASSERT_NE(screen, nullptr);
    const auto escape = [](bool press, bool repeat) {
        QTest::simulateEvent(QApplication::focusWidget(), press, Qt::Key_Escape, Qt::NoModifier,
            QStringLiteral("\x1b"), repeat);
    };

    escape(true, false);
    EXPECT_FALSE(screen->screen().state().live.has_value());
    for (int repeat = 0; repeat < 3; ++repeat) {
        escape(false, true);
        escape(true, true);
    }
    EXPECT_TRUE(model->demo());
    escape(false, false);
    EXPECT_TRUE(model->demo());

    // Pressed again, outside the session, Escape is the window's.
    escape(true, false);
    EXPECT_FALSE(model->demo());
}

TEST_F(PlayerWindowTest, FullScreenOnlyFollowsDemoMode)
{
    window->show();
    QApplication::setActiveWindow(window.get());

    // Left by the window's own means: demo mode stays on, and leaving it toggles nothing.
    model->setDemo(true);
    window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    EXPECT_TRUE(model->demo());
    EXPECT_EQ(window->panel(), nullptr);
    window->exitDemo();
    EXPECT_FALSE(window->isFullScreen());

    // Entered by the window's own means: the panel stays; demo mode toggles nothing going in and
    // takes the window out of full screen going out.
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    EXPECT_NE(window->panel(), nullptr);
    model->setDemo(true);
    EXPECT_TRUE(window->isFullScreen());
    model->setDemo(false);
    EXPECT_FALSE(window->isFullScreen());
}

TEST_F(PlayerWindowTest, ReloadAndForgetRaiseTheGenerationAndLog)
{
    cookies.saveNow(QStringLiteral("127.0.0.1/appletv"), QStringLiteral("old"));
    model->setSelectedID(QStringLiteral("appletv"));
    const qint64 before = model->generation();

    window->screenMenu()->reloadAction()->trigger();
    EXPECT_EQ(model->generation(), before + 1);
    ASSERT_FALSE(model->entries().isEmpty());
    EXPECT_EQ(model->entries().first().text, QStringLiteral("Reloaded."));

    window->screenMenu()->forgetAction()->trigger();
    EXPECT_EQ(model->generation(), before + 2);
    EXPECT_EQ(model->entries().first().text, QStringLiteral("Forgot this device; it says hello again."));
    EXPECT_FALSE(cookies.loadNow(QStringLiteral("127.0.0.1/appletv")).has_value());
}

} // namespace
