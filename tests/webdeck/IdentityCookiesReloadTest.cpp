#include "QStringPrinting.h"
#include "WebDeckTestSupport.h"
#include "webdeck/IdentityCookies.h"

#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>

using namespace vorn;
using namespace vorn::test;

namespace {

// The answer to a deck fetch that renews the device cookie with `value` at `path`.
ScriptedAnswer renewing(const QByteArray &value, const QByteArray &path = "/")
{
    return { 200,
        { { "Content-Type", "application/json" },
            { "Set-Cookie", "vorn_screen=" + value + "; Path=" + path + "; Max-Age=3600; HttpOnly" } },
        WebDeckFixture::unclaimedDeck };
}

DevicePreset fireTV()
{
    return DevicePreset::builtIns().at(1);
}

// The screen page at screens.test, whose keychain holds "secret", reloaded or shown anew while the
// server renews the identity.
class NewestIdentityTest : public IdentityOnAKeychainTest
{
protected:
    explicit NewestIdentityTest(Keychain keychain)
        : IdentityOnAKeychainTest(keychain)
    {
        keep(QStringLiteral("secret"));
    }

    // Whether the store has told of a device cookie holding `value`.
    bool storeHolds(const QByteArray &value)
    {
        const QList<QNetworkCookie> device = deviceCookies();
        return std::any_of(device.cbegin(), device.cend(),
            [&](const QNetworkCookie &cookie) { return cookie.value() == value; });
    }

    // Ctrl+R: a new host on the same website data store, which starts loading the page.
    void reload(const DevicePreset &preset = photoFrame())
    {
        host.reset();
        loads = 0;
        make(preset);
    }

    // Has the page fetch its deck, whose answer the server holds back once it has the request.
    std::shared_ptr<HeldAnswer> fetchHeld(const ScriptedAnswer &answer)
    {
        const qsizetype before = server.requests("GET", "/screen/deck").size();
        std::shared_ptr<HeldAnswer> answerHeld = server.enqueueHeld("GET", "/screen/deck", answer);
        fetchDeck(QStringLiteral("held"));
        EXPECT_TRUE(waitUntil([&] { return server.requests("GET", "/screen/deck").size() > before; }));
        return answerHeld;
    }

    // The server answers while the main thread is busy for half a second, with a heavy board or a
    // slow keychain: the engine takes the answer's cookie, and the store has yet to tell of it.
    static void answerWhileBusy(HeldAnswer &answer)
    {
        answer.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    // The page's request, the next deck request and the keychain hold `value` alone, and so does
    // the page after a new start of the player. Until the identity settles, a request may carry the
    // page's cookie and the server's renewal, both with the same value.
    void expectEverywhere(const QByteArray &value)
    {
        const QByteArray header = "vorn_screen=" + value;
        const auto onlyValue = [&](const QByteArray &sent) {
            const QByteArrayList values = deviceValues(sent);
            return !values.isEmpty() && values.count(value) == values.size();
        };
        EXPECT_PRED1(onlyValue, pageCookie());
        EXPECT_PRED1(onlyValue, cookieOfNext("GET", "/screen/deck"));
        // The desktop's keychain takes its time.
        EXPECT_TRUE(waitUntil([&] { return kept() == QString::fromUtf8(value); }));
        newStart();
        EXPECT_EQ(pageCookie(), header);
        EXPECT_EQ(kept(), QString::fromUtf8(value));
    }
};

struct RenewedAt
{
    const char *path;
};

void PrintTo(const RenewedAt &renewed, std::ostream *out)
{
    *out << "at " << renewed.path;
}

using ReloadAsThePageTakesARenewalTest = OnEachKeychain<NewestIdentityTest, RenewedAt>;

// The keychain's unlock prompt is open as the page takes the renewal, and the user reloads: the
// keychain still holds the older value, and its save of the renewal waits.
TEST_P(ReloadAsThePageTakesARenewalTest, KeepsTheRenewal)
{
    open();
    held.hold();
    server.enqueue("GET", "/screen/deck", renewing("renewed", std::get<RenewedAt>(GetParam()).path));
    fetchDeck(QStringLiteral("renewing"));
    ASSERT_TRUE(waitUntil([&] { return storeHolds("renewed"); }));
    reload();
    held.release();
    ASSERT_TRUE(waitForLoads(1));
    expectEverywhere("renewed");
}

INSTANTIATE_TEST_SUITE_P(CtrlR, ReloadAsThePageTakesARenewalTest,
    testing::Combine(testing::Values(RenewedAt { "/" }, RenewedAt { "/screen" }),
        testing::Values(Keychain::Memory, Keychain::Desktop)));

using ReloadTest = OnEachKeychain<NewestIdentityTest>;

// The engine took the renewal, and the store tells of it only after the user reloaded: the host
// that heard the page's renewals has gone.
TEST_P(ReloadTest, KeepsARenewalThatTheStoreToldOfAfterTheReload)
{
    open();
    answerWhileBusy(*fetchHeld(renewing("renewed")));
    reload();
    ASSERT_TRUE(waitForLoads(1));
    expectEverywhere("renewed");
}

// The keychain still saves one renewal as the page takes the next: what the keychain holds is
// older than what the page had.
TEST_P(ReloadTest, SeedsTheNewestWhileTheKeychainStillSavesAnOlderOne)
{
    open();
    held.hold();
    for (const QByteArray &value : { QByteArray("r1"), QByteArray("r2") }) {
        server.enqueue("GET", "/screen/deck", renewing(value));
        fetchDeck(QString::fromUtf8(value));
        ASSERT_TRUE(waitUntil([&] { return storeHolds(value); }));
    }
    reload();
    // The page loads without the keychain, which waits for its prompt with the save of r1 alone.
    ASSERT_TRUE(waitUntil([&] { return loads == 1 || held.waiting() > 1; }));
    held.release();
    ASSERT_TRUE(waitForLoads(1));
    expectEverywhere("r2");
}

// The page's process ends, and the user picks another preset at the same moment: the store of
// the first tells of the renewal when no screen of it is left.
TEST_P(ReloadTest, KeepsARenewalWhenThePresetChangesAsThePagesProcessEnds)
{
    open();
    answerWhileBusy(*fetchHeld(renewing("renewed")));
    endPageProcess();
    reload(fireTV());
    ASSERT_TRUE(waitForLoads(1));
    EXPECT_FALSE(pageCookie().contains("vorn_screen"));

    reload();
    ASSERT_TRUE(waitForLoads(1));
    expectEverywhere("renewed");
}

// Forgetting the device while the keychain still saves a renewal: the keychain's item goes all the
// same, and the new store starts without an identity.
TEST_P(ReloadTest, ForgettingTakesTheRenewalOnItsWayToTheKeychainAlong)
{
    open();
    const QString forgotten = account();
    held.hold();
    server.enqueue("GET", "/screen/deck", renewing("renewed"));
    fetchDeck(QStringLiteral("renewing"));
    ASSERT_TRUE(waitUntil([&] { return storeHolds("renewed"); }));
    model->forgetDevice();
    reload();
    held.release();
    ASSERT_TRUE(waitForLoads(1));
    EXPECT_NE(account(), forgotten);
    EXPECT_FALSE(pageCookie().contains("vorn_screen"));
    ASSERT_TRUE(waitUntil([&] { return model->identities().isKept(); }));
    EXPECT_EQ(completed(model->cookies().load(forgotten)), std::nullopt);
    EXPECT_EQ(completed(model->identities().newest(forgotten)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(AfterARenewal, ReloadTest, testing::Values(Keychain::Memory, Keychain::Desktop));

// How a page keeps touching device cookies after the server deleted the identity: every 300 ms it
// sets one at a path of its own.
struct Touching
{
    const char *name;
    // Sets the cookie, given the number of the tick.
    const char *script;
    // The value the page's cookie holds once the identity is back: the keychain's, or the last the
    // page set.
    const char *identity;
    // The fake time within which the identity is back and the page's cookie is its only one.
    std::chrono::milliseconds bound;
};

void PrintTo(const Touching &touching, std::ostream *out)
{
    *out << touching.name;
}

using SettlingTest = OnEachKeychain<IdentityOnAKeychainTest, Touching>;

TEST_P(SettlingTest, ThePageKeepsTheIdentityAwayForAFewSecondsAtMost)
{
    constexpr auto every = std::chrono::milliseconds(300);
    const Touching touching = std::get<Touching>(GetParam());
    keep(QStringLiteral("secret"));
    open();
    const QUuid store = model->storeID(photoFrame().id);
    PageCookies &pageCookies = *stores->acquire(store).cookies;
    int set = 0;
    const QMetaObject::Connection countingSets
        = QObject::connect(&pageCookies, &PageCookies::added, [&](const QNetworkCookie &cookie) {
              set += cookie.name() == "vorn_screen" && cookie.path() == QLatin1String("/elsewhere") ? 1 : 0;
          });
    const auto identityIsBack = [&](const QByteArray &identity) {
        const QList<QNetworkCookie> device = deviceCookies();
        return device.size() == 1 && device.first().path() == QLatin1String("/screen")
            && device.first().value() == identity;
    };
    server.enqueue("GET", "/screen/deck",
        { 200,
            { { "Content-Type", "application/json" },
                { "Set-Cookie", "vorn_screen=; Path=/screen; Max-Age=0" } },
            unclaimedDeck });
    cookieOfNext("GET", "/screen/deck");
    ASSERT_TRUE(waitUntil([&] { return deviceCookies().isEmpty(); }));

    auto away = std::chrono::milliseconds(0);
    QByteArray identity;
    for (int tick = 1; away < std::chrono::seconds(10); ++tick) {
        const int before = set;
        evaluate(QString::fromUtf8(touching.script).arg(tick) + QStringLiteral("; 1"));
        ASSERT_TRUE(waitUntil([&] { return set > before; }));
        identity = QByteArray(touching.identity).replace("%1", QByteArray::number(tick));
        clock.advance(every);
        away += every;
        // Whatever the player did as the time came, the store has told of it.
        ASSERT_TRUE(hearOut());
        ASSERT_TRUE(hearOut());
        if (identityIsBack(identity))
            break;
    }
    QObject::disconnect(countingSets);
    stores->release(store);
    EXPECT_LE(away, touching.bound);
    EXPECT_EQ(deviceValues(cookieOfNext("GET", "/screen/deck")).first(), identity);
}

INSTANTIATE_TEST_SUITE_P(EveryFewHundredMilliseconds, SettlingTest,
    testing::Combine(
        // The player takes each away, which is no change of the server's: the quiet holds.
        testing::Values(
            Touching { "an empty device cookie", "document.cookie = 'vorn_screen=; path=/elsewhere'",
                "secret", IdentityCookies::settlePatience + std::chrono::milliseconds(300) },
            // Each is a renewal, which the page's cookie takes at once: the quiet never comes, and the
            // page's cookie is made the only one after settleAtMost.
            Touching { "a renewal", "document.cookie = 'vorn_screen=v%1; path=/elsewhere'", "v%1",
                IdentityCookies::settleAtMost + std::chrono::milliseconds(300) }),
        testing::Values(Keychain::Memory, Keychain::Desktop)));

} // namespace
