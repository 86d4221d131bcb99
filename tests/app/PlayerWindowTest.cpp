#include "app/PlayerWindow.h"

#include "HeldCookieStore.h"
#include "KeychainChoice.h"
#include "ShellTestSupport.h"
#include "TaskOutcome.h"
#include "app/ApplicationMenu.h"
#include "app/NativeScreenView.h"
#include "app/ScreenMenu.h"
#include "app/ScreenStage.h"
#include "app/WebDeckScreen.h"
#include "protocol/SecretServiceCookieStore.h"
#include "webdeck/DeckWebView.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <thread>

using namespace vorn;
using namespace vorn::test;

namespace {

class PlayerWindowTest : public testing::Test, public ShellFixture
{
protected:
    PlayerWindowTest() { window = std::make_unique<PlayerWindow>(*model, stores); }
    ~PlayerWindowTest() override { window.reset(); }

    static QStringList menuTitles(const QMenu *menu)
    {
        QStringList titles;
        for (const QAction *action : menu->actions())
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
    ASSERT_EQ(window->menuBar()->actions().size(), 2);
    EXPECT_EQ(window->menuBar()->actions().at(0)->text(), QStringLiteral("Vorn Player"));
    EXPECT_EQ(window->menuBar()->actions().at(1)->text(), QStringLiteral("Screen"));
    EXPECT_EQ(menuTitles(window->applicationMenu()), QStringList { QStringLiteral("Quit") });
    EXPECT_EQ(menuTitles(window->screenMenu()),
        (QStringList { QStringLiteral("Hide Developer Panel"), QStringLiteral("Demo Mode"),
            QStringLiteral("-"), QStringLiteral("Reload"), QStringLiteral("Forget This Device") }));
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
    EXPECT_EQ(window->applicationMenu()->quitAction()->shortcut(), QKeySequence(QKeySequence::Quit));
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

// The player over a keychain that a test may hold, as an unlock prompt that stays open would,
// showing the screen page of a server at screens.test. Each start of the player opens the keychain
// anew, and its end drops the keychain's calls still waiting, as the end of the process does.
class QuitTest : public testing::Test
{
public:
    explicit QuitTest(Keychain keychain)
        : settings(directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , m_keychain(keychain)
    {
        server.setDefaultAnswer("GET", "/screen",
            { 200, { { "Content-Type", "text/html" } },
                "<!doctype html><title>Screen</title><p>Screen</p>" });
        server.setDefaultAnswer("GET", "/screen/deck",
            { 200, { { "Content-Type", "application/json" } }, ShellFixture::unclaimedDeck });
        start();
        const std::shared_ptr<bool> saved = started(held->save(account(), QStringLiteral("secret")));
        EXPECT_TRUE(TestScreenServer::waitUntil([&] { return *saved; }));
        reopen();
    }
    ~QuitTest() override
    {
        held->release();
        end();
    }

    // The player as it starts: the keychain, its website data stores, model and window, which shows
    // the page.
    void start()
    {
        if (m_keychain == Keychain::Desktop)
            desktop = std::make_unique<SecretServiceCookieStore>();
        held = std::make_unique<HeldCookieStore>(
            desktop ? static_cast<DeviceCookieStore &>(*desktop) : memory);
        stores = std::make_unique<WebsiteDataStoreRegistry>(
            directory.filePath(QStringLiteral("websites")), directory.filePath(QStringLiteral("cache")));
        model = std::make_unique<PlayerModel>(settings, *held, clock, sounds, pictures);
        model->setWebsiteDataStores(stores.get());
        QUrl address = server.baseUrl();
        address.setHost(QStringLiteral("screens.test"));
        model->setServer(address);
        const qsizetype pages = server.requests("GET", "/screen").size();
        window = std::make_unique<PlayerWindow>(*model, *stores);
        window->show();
        ASSERT_TRUE(TestScreenServer::waitUntil(
            [&] {
                return server.requests("GET", "/screen").size() > pages
                    && host()->page()->title() == QLatin1String("Screen");
            },
            std::chrono::seconds(60)));
    }
    // The player as it goes when the process ends.
    void end()
    {
        window.reset();
        model.reset();
        stores.reset();
        held.reset();
        desktop.reset();
        pumpEvents();
    }
    void reopen()
    {
        end();
        start();
    }

    DeckWebView *host() const { return qobject_cast<WebDeckScreen *>(window->stage()->screen())->host(); }
    QString account() const
    {
        const QString preset = model->preset().id;
        return PlayerModel::webCookieKey(model->server(), preset, model->storeID(preset));
    }
    std::optional<QString> kept() { return completed(model->cookies().load(account())); }
    QByteArray pageCookie() const { return server.requests("GET", "/screen").last().header("Cookie"); }

    // The page's script renews the identity, which the engine takes at once, while the main thread
    // is busy: the store has yet to tell of it when this returns.
    void renewByThePage()
    {
        host()->page()->runJavaScript(QStringLiteral("document.cookie = 'vorn_screen=renewed; path=/'; 1"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The server's answer to a deck fetch of the page renews the identity; this returns once the
    // player has heard of it.
    void renewByTheServer()
    {
        server.enqueue("GET", "/screen/deck",
            { 200,
                { { "Content-Type", "application/json" },
                    { "Set-Cookie", "vorn_screen=renewed; Path=/; Max-Age=3600; HttpOnly" } },
                ShellFixture::unclaimedDeck });
        host()->page()->runJavaScript(QStringLiteral("fetch('/screen/deck'); 1"));
        ASSERT_TRUE(TestScreenServer::waitUntil(
            [&] { return model->identities().known(account()) == QStringLiteral("renewed"); },
            std::chrono::seconds(60)));
    }

    bool waitUntilClosed()
    {
        return TestScreenServer::waitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(60));
    }

    TestScreenServer server;
    QTemporaryDir directory;
    QSettings settings;
    FakeClock clock;
    MemoryCookieStore memory;
    std::unique_ptr<SecretServiceCookieStore> desktop;
    std::unique_ptr<HeldCookieStore> held;
    RecordingSounds sounds;
    LiveCanvasPicture pictures;
    std::unique_ptr<WebsiteDataStoreRegistry> stores;
    std::unique_ptr<PlayerModel> model;
    std::unique_ptr<PlayerWindow> window;

private:
    Keychain m_keychain;
};

struct Renewing
{
    const char *name;
    void (QuitTest::*renew)();
};

void PrintTo(const Renewing &renewing, std::ostream *out)
{
    *out << renewing.name;
}

using QuitAfterARenewalTest = OnEachKeychain<QuitTest, Renewing>;

TEST_P(QuitAfterARenewalTest, KeepsItForTheNextStart)
{
    EXPECT_EQ(pageCookie(), "vorn_screen=secret");
    ASSERT_NO_FATAL_FAILURE((this->*std::get<Renewing>(GetParam()).renew)());
    window->close();
    ASSERT_TRUE(waitUntilClosed());
    reopen();
    EXPECT_EQ(pageCookie(), "vorn_screen=renewed");
    EXPECT_EQ(kept(), QStringLiteral("renewed"));
}

INSTANTIATE_TEST_SUITE_P(RightAway, QuitAfterARenewalTest,
    testing::Combine(testing::Values(Renewing { "by the server", &QuitTest::renewByTheServer },
                         Renewing { "by the page, not yet told of", &QuitTest::renewByThePage }),
        testing::Values(Keychain::Memory, Keychain::Desktop)));

using QuitWithAKeychainTest = OnEachKeychain<QuitTest>;

// The keychain's prompt stays open: the player quits all the same, three seconds later.
TEST_P(QuitWithAKeychainTest, WaitsForTheKeychainThreeSecondsAtMost)
{
    held->hold();
    renewByThePage();
    window->close();
    ASSERT_TRUE(TestScreenServer::waitUntil(
        [&] { return model->identities().known(account()) == QStringLiteral("renewed"); }));
    pumpEvents();
    clock.advance(PlayerModel::quitPatience - std::chrono::milliseconds(1));
    pumpEvents();
    EXPECT_TRUE(window->isVisible());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(waitUntilClosed());
}

// Quit in the menu closes the window, and so waits as the window's close button does.
TEST_P(QuitWithAKeychainTest, QuitInTheMenuWaitsAsTheCloseButtonDoes)
{
    held->hold();
    renewByThePage();
    window->applicationMenu()->quitAction()->trigger();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return held->waiting() > 0; }));
    pumpEvents();
    EXPECT_TRUE(window->isVisible());
    held->release();
    ASSERT_TRUE(waitUntilClosed());
    EXPECT_EQ(kept(), QStringLiteral("renewed"));
}

INSTANTIATE_TEST_SUITE_P(
    BothKeychains, QuitWithAKeychainTest, testing::Values(Keychain::Memory, Keychain::Desktop));
