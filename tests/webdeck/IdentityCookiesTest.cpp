#include "webdeck/IdentityCookies.h"

#include "QStringPrinting.h"
#include "WebDeckTestSupport.h"

#include <QFile>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <ostream>

using namespace vorn;
using namespace vorn::test;

namespace {

QNetworkCookie cookie(const char *name, const char *value, const char *domain, const char *path = "/screen")
{
    QNetworkCookie made { QByteArray(name), QByteArray(value) };
    made.setDomain(QString::fromUtf8(domain));
    made.setPath(QString::fromUtf8(path));
    return made;
}

QNetworkCookie secure(QNetworkCookie cookie)
{
    cookie.setSecure(true);
    return cookie;
}

TEST(IdentityCookies, OnlyTheHostsOwnCookieIsTheIdentityAndOneForItsDomainIsAStray)
{
    using Standing = IdentityCookies::Standing;
    const struct
    {
        const char *name;
        QNetworkCookie cookie;
        const char *page;
        Standing standing;
    } cases[] = {
        { "the host's own", cookie("vorn_screen", "a", "screens.test"), "http://screens.test/screen",
            Standing::HostsOwn },
        { "the host's own at another path", cookie("vorn_screen", "a", "screens.test", "/"),
            "http://screens.test/screen", Standing::HostsOwn },
        // As the store gives a cookie for a domain, which each host under it can set.
        { "the host's domain", cookie("vorn_screen", "a", ".screens.test"), "http://screens.test/screen",
            Standing::ForItsDomain },
        { "a parent domain", cookie("vorn_screen", "a", ".screens.test"), "http://app.screens.test/screen",
            Standing::ForItsDomain },
        { "a subdomain's own", cookie("vorn_screen", "a", "evil.screens.test"), "http://screens.test/screen",
            Standing::Unrelated },
        { "for a subdomain's domain", cookie("vorn_screen", "a", ".evil.screens.test"),
            "http://screens.test/screen", Standing::Unrelated },
        { "a domain that only ends alike", cookie("vorn_screen", "a", ".creens.test"),
            "http://screens.test/screen", Standing::Unrelated },
        { "another name", cookie("vorn_screen2", "a", "screens.test"), "http://screens.test/screen",
            Standing::Unrelated },
        { "an IPv6 host", cookie("vorn_screen", "a", "[::1]"), "http://[::1]:3001/screen",
            Standing::HostsOwn },
        { "an IPv6 host written bare", cookie("vorn_screen", "a", "::1"), "http://[::1]:3001/screen",
            Standing::Unrelated },
        { "a server without a host", cookie("vorn_screen", "a", ""), "", Standing::Unrelated },
        // A plain-http answer for the host of an https server can set a device cookie, not a Secure one.
        { "Secure, for an https server", secure(cookie("vorn_screen", "a", "screens.test", "/")),
            "https://screens.test/screen", Standing::HostsOwn },
        { "without Secure, for an https server", cookie("vorn_screen", "a", "screens.test", "/"),
            "https://screens.test/screen", Standing::WithoutSecure },
        { "without a name or Secure, for an https server", cookie("", "vorn_screen=a", "screens.test", "/"),
            "https://screens.test/screen", Standing::WithoutSecure },
        { "for the domain without Secure, for an https server", cookie("vorn_screen", "a", ".screens.test"),
            "https://screens.test/screen", Standing::ForItsDomain },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IdentityCookies::standing(c.cookie, QUrl(QString::fromUtf8(c.page))), c.standing) << c.name;
}

TEST(IdentityCookies, ACookieWithoutANameIsThePairItsValueSpells)
{
    const struct
    {
        const char *name;
        const char *value;
        std::optional<QByteArray> device;
    } cases[] = {
        { "vorn_screen", "secret", QByteArray("secret") },
        { "", "vorn_screen=evil", QByteArray("evil") },
        { "", "vorn_screen=a=b", QByteArray("a=b") },
        { "", " vorn_screen = evil", QByteArray("evil") },
        // A bare name goes out as itself, which the server reads as the device cookie, empty.
        { "", "vorn_screen", QByteArray() },
        { "", "vorn_screen=", QByteArray() },
        { "", "other=vorn_screen", std::nullopt },
        { "", "vorn_screens=x", std::nullopt },
        { "", "", std::nullopt },
        // Names are compared exactly, as the server's pairing reads them.
        { "VORN_SCREEN", "evil", std::nullopt },
        { "\"vorn_screen\"", "evil", std::nullopt },
        { "", "VORN_SCREEN=evil", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IdentityCookies::deviceValue(QNetworkCookie(c.name, c.value)), c.device)
            << c.name << "=" << c.value;
    EXPECT_EQ(IdentityCookies::standing(cookie("", "vorn_screen=evil", ".screens.test"),
                  QUrl(QStringLiteral("http://screens.test/screen"))),
        IdentityCookies::Standing::ForItsDomain);
}

// How the server renews the device cookie, in the answer to a deck fetch.
struct Renewal
{
    const char *name;
    QByteArray setCookie;
    const char *identity; // the keychain's and the server's from then on
};

void PrintTo(const Renewal &renewal, std::ostream *out)
{
    *out << renewal.name;
}

class RenewedCookieTest : public IdentityOnThePageTest, public testing::WithParamInterface<Renewal>
{
};

TEST_P(RenewedCookieTest, IsTheIdentityFromThenOnWhenItIsTheHostsOwn)
{
    const QString identity = QString::fromUtf8(GetParam().identity);
    const QByteArray header = "vorn_screen=" + identity.toUtf8();
    keep(QStringLiteral("secret"));
    open();
    server.enqueue("GET", "/screen/deck",
        { 200, { { "Content-Type", "application/json" }, { "Set-Cookie", GetParam().setCookie } },
            unclaimedDeck });
    cookieOfNext("GET", "/screen/deck");
    if (identity == QStringLiteral("secret"))
        ASSERT_TRUE(waitUntil([&] { return domainLines() == 1; }));
    else
        ASSERT_TRUE(waitUntil([&] { return kept() == identity; }));
    ASSERT_TRUE(onlyTheHostsOwn());
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), header);
    EXPECT_EQ(cookieOfNext("POST", "/screen/action"), header);
    EXPECT_EQ(kept(), identity);

    reopen();
    EXPECT_EQ(pageCookie(), header);
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), header);

    restart();
    EXPECT_EQ(pageCookie(), header);
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), header);
    EXPECT_EQ(kept(), identity);
}

INSTANTIATE_TEST_SUITE_P(ByTheServer, RenewedCookieTest,
    testing::Values(Renewal { "for the host alone at /",
                        "vorn_screen=renewed; Path=/; Max-Age=3600; HttpOnly", "renewed" },
        Renewal { "for the host alone at /screen/",
            "vorn_screen=renewed; Path=/screen/; Max-Age=3600; HttpOnly", "renewed" },
        // Any host under the domain could have set it.
        Renewal { "for the host's domain",
            "vorn_screen=renewed; Domain=screens.test; Path=/screen; Max-Age=3600; HttpOnly", "secret" }));

// Where the screen server is: an address of the test server, and the path of the screen page.
struct Place
{
    const char *name;
    QByteArray address;
    QByteArray base;
};

void PrintTo(const Place &place, std::ostream *out)
{
    *out << place.name;
}

class ServerPlaceTest : public testing::Test, public WebDeckFixture, public testing::WithParamInterface<Place>
{
};

// The fake clock stands still until the page has loaded: the page loads only once the store has
// told of the seeded cookie, not after the patience of the seeding.
TEST_P(ServerPlaceTest, ThePageGetsTheKeychainsCookieAndTheServersRenewalGoesBack)
{
    if (GetParam().address == "::1" && !TestScreenServer::hasIPv6Loopback())
        GTEST_SKIP() << "no IPv6 loopback address";
    const QByteArray base = GetParam().base;
    TestScreenServer screens(0, GetParam().address);
    serveScreen(screens, base);
    model->setServer(screens.url(QString::fromUtf8(base.mid(1) + (base.isEmpty() ? "" : "/"))));
    const DevicePreset preset = photoFrame();
    const QString account = PlayerModel::webCookieKey(model->server(), preset.id, model->storeID(preset.id));
    cookies.saveNow(account, QStringLiteral("secret"));
    open(preset);
    EXPECT_EQ(
        screens.requests("GET", base + "/screen").last().header("Cookie"), QByteArray("vorn_screen=secret"));

    screens.enqueue("GET", base + "/screen/deck",
        { 200,
            { { "Content-Type", "application/json" },
                { "Set-Cookie", "vorn_screen=renewed; Path=/; HttpOnly" } },
            unclaimedDeck });
    fetchDeck(QStringLiteral("renewing"), QString::fromUtf8(base + "/screen/deck"));
    result(QStringLiteral("renewing"));
    ASSERT_TRUE(waitUntil([&] { return cookies.loadNow(account) == QStringLiteral("renewed"); }));
    ASSERT_TRUE(onlyTheHostsOwn());
    fetchDeck(QStringLiteral("renewed"), QString::fromUtf8(base + "/screen/deck"));
    result(QStringLiteral("renewed"));
    EXPECT_EQ(screens.requests("GET", base + "/screen/deck").last().header("Cookie"),
        QByteArray("vorn_screen=renewed"));
}

INSTANTIATE_TEST_SUITE_P(Addresses, ServerPlaceTest,
    testing::Values(Place { "IPv4", "127.0.0.1", {} }, Place { "IPv6", "::1", {} },
        Place { "under a path of its own", "127.0.0.1", "/base" }));

// A device cookie that an earlier run left in the store's file on disk, which the store never
// tells of.
struct LeftOnDisk
{
    const char *name;
    QByteArray setCookie; // as the server's host once set it
    QByteArray value; // as the file holds it
};

void PrintTo(const LeftOnDisk &left, std::ostream *out)
{
    *out << left.name;
}

class LeftOnDiskTest : public IdentityOnThePageTest, public testing::WithParamInterface<LeftOnDisk>
{
protected:
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(LeftOnDiskTest, IsGoneBeforeTheFirstRequest)
{
    keep(QStringLiteral("secret"));
    server.setDefaultAnswer("GET", "/earlier", htmlAnswer({ { "Set-Cookie", GetParam().setCookie } }));
    {
        // A run before the store had its filter and its rules: a page of the store alone.
        const QUuid id = model->storeID(photoFrame().id);
        QWebEnginePage earlier(stores->acquire(id).profile);
        bool loaded = false;
        QObject::connect(&earlier, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        earlier.load(atHost(server, QStringLiteral("screens.test"), QStringLiteral("earlier")));
        ASSERT_TRUE(waitUntil([&] { return loaded; }));
        stores->release(id);
    }
    // The store writes its file as it lets go of the profile, on threads of its own.
    const QString file = stores->storagePath(model->storeID(photoFrame().id)) + QStringLiteral("/Cookies");
    model->setWebsiteDataStores(nullptr);
    stores.reset();
    ASSERT_TRUE(waitUntil([&] { return fileBytes(file).contains(GetParam().value); }));
    stores = makeStores();
    model->setWebsiteDataStores(stores.get());

    open();
    EXPECT_EQ(pageCookie(), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("POST", "/screen/action"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(kept(), QStringLiteral("secret"));

    restart();
    EXPECT_EQ(pageCookie(), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(kept(), QStringLiteral("secret"));
}

INSTANTIATE_TEST_SUITE_P(ByAnEarlierRun, LeftOnDiskTest,
    testing::Values(LeftOnDisk { "for the domain at /screen/deck",
                        "vorn_screen=stray; Domain=screens.test; Path=/screen/deck; Max-Age=3600", "stray" },
        LeftOnDisk { "of the host alone at /", "vorn_screen=stale; Path=/; Max-Age=3600", "stale" },
        LeftOnDisk { "without a name, for the domain",
            "=vorn_screen=nameless; Domain=screens.test; Path=/screen/deck; Max-Age=3600", "nameless" }));

// How the page's own cookie goes while the page is up, which the player does not do.
struct Loss
{
    const char *name;
    HeaderList deckHeaders; // of the deck answer that the page fetches
    const char *script; // run by the server's page
};

void PrintTo(const Loss &loss, std::ostream *out)
{
    *out << loss.name;
}

class LostCookieTest : public IdentityOnThePageTest, public testing::WithParamInterface<Loss>
{
};

TEST_P(LostCookieTest, ComesBackFromTheKeychainAtOnce)
{
    keep(QStringLiteral("secret"));
    open();
    server.enqueue("GET", "/screen/deck",
        { 200, HeaderList { { "Content-Type", "application/json" } } + GetParam().deckHeaders,
            unclaimedDeck });
    cookieOfNext("GET", "/screen/deck");
    evaluate(QString::fromUtf8(GetParam().script) + QStringLiteral("; 1"));
    const QString line
        = QStringLiteral("The page's device cookie went missing: set it again from the keychain.");
    // Once the store has told of the loss, the cookie stays gone for as long as it takes.
    ASSERT_TRUE(waitSettled([&] {
        return std::any_of(model->entries().cbegin(), model->entries().cend(),
            [&](const LogEntry &entry) { return entry.text == line; });
    }));
    ASSERT_TRUE(onlyTheHostsOwn());
    EXPECT_TRUE(cookieOfNext("GET", "/screen/deck").contains("vorn_screen=secret"));
    EXPECT_TRUE(cookieOfNext("POST", "/screen/action").contains("vorn_screen=secret"));
    EXPECT_EQ(kept(), QStringLiteral("secret"));
    EXPECT_EQ(std::count_if(model->entries().cbegin(), model->entries().cend(),
                  [&](const LogEntry &entry) { return entry.text == line; }),
        1);
}

INSTANTIATE_TEST_SUITE_P(WhileThePageIsUp, LostCookieTest,
    testing::Values(
        Loss { "deleted by the server", { { "Set-Cookie", "vorn_screen=; Path=/screen; Max-Age=0" } }, "" },
        // The engine keeps about 180 cookies per domain and evicts the least recently used first.
        Loss { "evicted by a full jar", {},
            "for (var i = 0; i < 200; ++i) document.cookie = 'flood' + i + '=x; path=/elsewhere; "
            "max-age=3600'" }));

// How one answer of the server to a deck fetch renews the device cookie at "/" and deletes the
// page's, with `value` the new identity.
struct RenewalOrder
{
    const char *name;
    HeaderList (*headers)(const QByteArray &value);
};

void PrintTo(const RenewalOrder &order, std::ostream *out)
{
    *out << order.name;
}

constexpr auto deletesThePagesCookie = "vorn_screen=; Path=/screen; Max-Age=0";

QByteArray renewsAtTheRoot(const QByteArray &value)
{
    return "vorn_screen=" + value + "; Path=/; Max-Age=3600; HttpOnly";
}

using RenewalOrderTest = OnEachKeychain<IdentityOnAKeychainTest, RenewalOrder>;

// The server renews at every deck, each answer at once after the last; every request carries the
// newest identity alone, and the last one stays in the store and the keychain. The player must not
// take the deletion for a loss and put back an older value, nor lose the renewal when the engine
// sets the deletion after the player moved the renewal to the page's path.
TEST_P(RenewalOrderTest, EveryRequestCarriesTheNewestIdentityAndTheLastStays)
{
    constexpr int rounds = 8;
    const auto headers = std::get<RenewalOrder>(GetParam()).headers;
    keep(QStringLiteral("secret"));
    open();
    QByteArray newest = "secret";
    for (int round = 1; round <= rounds; ++round) {
        const QByteArray renewed = "r" + QByteArray::number(round);
        server.enqueue("GET", "/screen/deck",
            { 200, HeaderList { { "Content-Type", "application/json" } } + headers(renewed), unclaimedDeck });
        const QByteArrayList sent = deviceValues(cookieOfNext("GET", "/screen/deck"));
        EXPECT_FALSE(sent.isEmpty()) << "round " << round;
        EXPECT_EQ(sent.count(newest), sent.size()) << "round " << round << ": " << sent.join(' ').constData();
        newest = renewed;
    }
    ASSERT_TRUE(onlyTheHostsOwn());
    EXPECT_EQ(deviceCookies().first().value(), newest);
    // The desktop's keychain takes its time.
    EXPECT_TRUE(waitUntil([&] { return kept() == QString::fromUtf8(newest); }));
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), "vorn_screen=" + newest);
    EXPECT_EQ(cookieOfNext("POST", "/screen/action"), "vorn_screen=" + newest);
    EXPECT_EQ(failureLines(
                  QStringLiteral("The page's device cookie went missing: set it again from the keychain.")),
        0);

    restart();
    EXPECT_EQ(pageCookie(), "vorn_screen=" + newest);
    EXPECT_EQ(kept(), QString::fromUtf8(newest));
}

INSTANTIATE_TEST_SUITE_P(InOneAnswer, RenewalOrderTest,
    testing::Combine(
        testing::Values(
            // The page's cookie, at a longer path, would go out first with the older value.
            RenewalOrder { "renewed at the root alone",
                [](const QByteArray &value) {
                    return HeaderList { { "Set-Cookie", renewsAtTheRoot(value) } };
                } },
            RenewalOrder { "deleted, then renewed at the root",
                [](const QByteArray &value) {
                    return HeaderList { { "Set-Cookie", deletesThePagesCookie },
                        { "Set-Cookie", renewsAtTheRoot(value) } };
                } },
            RenewalOrder { "renewed at the root, then deleted",
                [](const QByteArray &value) {
                    return HeaderList { { "Set-Cookie", renewsAtTheRoot(value) },
                        { "Set-Cookie", deletesThePagesCookie } };
                } },
            // A cookie of the server's own where the player's probe goes, which ends no check.
            RenewalOrder { "deleted, a probe of the page's own, then renewed",
                [](const QByteArray &value) {
                    return HeaderList { { "Set-Cookie", deletesThePagesCookie },
                        { "Set-Cookie", "vorn_player_probe=1; Path=/.vorn-player-probe; Max-Age=60" },
                        { "Set-Cookie", renewsAtTheRoot(value) } };
                } }),
        testing::Values(Keychain::Memory, Keychain::Desktop)));

// The server's own cookie by the name of the player's probe, at another path, is the server's:
// only the player's probe, at its own path with a value no one else knows, tells the player that the
// store has been heard out.
TEST_F(IdentityOnThePageTest, AServersCookieNamedLikeThePlayersProbeStays)
{
    keep(QStringLiteral("secret"));
    open();
    server.enqueue("GET", "/screen/deck",
        { 200,
            { { "Content-Type", "application/json" },
                { "Set-Cookie", "vorn_player_probe=mine; Path=/; Max-Age=3600" },
                { "Set-Cookie", "vorn_screen=renewed; Path=/; Max-Age=3600; HttpOnly" } },
            unclaimedDeck });
    cookieOfNext("GET", "/screen/deck");
    ASSERT_TRUE(onlyTheHostsOwn());
    ASSERT_TRUE(hearOut());
    const QByteArray sent = cookieOfNext("GET", "/screen/deck");
    EXPECT_TRUE(sent.contains("vorn_player_probe=mine")) << sent.constData();
    EXPECT_TRUE(sent.contains("vorn_screen=renewed")) << sent.constData();
}

// The screen page of an https server at screens.test, whose host also answers plain http.
class SecureServerTest : public IdentityOnThePageTest
{
protected:
    SecureServerTest()
    {
        serveScreen(secure);
        serveFrom(secure, QStringLiteral("screens.test"));
    }

    qsizetype withoutSecureLines() const
    {
        return failureLines(QStringLiteral(
            "Removed a device cookie without Secure, which a plain-http answer for the screen server's host "
            "can set: the screen server should set its device cookie with a Secure attribute."));
    }

    TestScreenServer secure { 0, "127.0.0.1", TestScreenServer::Transport::Tls };
};

// Measured with Qt 6.4.2: beside the Secure cookie at /screen, a plain-http answer for the host can
// set one at "/" or at a path of its own, and at no path under /screen; requests over https carry
// the one at "/" after the Secure one.
TEST_F(SecureServerTest, APlainHttpAnswerForTheHostRenewsNothing)
{
    server.setDefaultAnswer("GET", "/plant",
        htmlAnswer({ { "Set-Cookie", "vorn_screen=plain; Path=/; Max-Age=3600" },
            { "Set-Cookie", "=vorn_screen=nameless; Path=/other; Max-Age=3600" } }));
    keep(QStringLiteral("secret"));
    open();
    ASSERT_TRUE(visit(atHost(server, QStringLiteral("screens.test"), QStringLiteral("plant"))));
    ASSERT_TRUE(waitUntil([&] { return withoutSecureLines() == 1; }));
    ASSERT_TRUE(visit(atHost(secure, QStringLiteral("screens.test"), QStringLiteral("screen"))));
    ASSERT_TRUE(onlyTheHostsOwn());
    EXPECT_TRUE(deviceCookies().first().isSecure());
    // The way back from plain http is another site's navigation, which no SameSite=Strict cookie
    // rides on; the page's own requests carry it.
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("POST", "/screen/action"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(kept(), QStringLiteral("secret"));
    EXPECT_EQ(withoutSecureLines(), 1);
}

TEST_F(SecureServerTest, OnlyASecureRenewalIsTheIdentity)
{
    keep(QStringLiteral("secret"));
    open();
    secure.enqueue("GET", "/screen/deck",
        { 200,
            { { "Content-Type", "application/json" },
                { "Set-Cookie", "vorn_screen=bare; Path=/; Max-Age=3600; HttpOnly" } },
            unclaimedDeck });
    cookieOfNext("GET", "/screen/deck");
    ASSERT_TRUE(waitUntil([&] { return withoutSecureLines() == 1; }));
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(kept(), QStringLiteral("secret"));

    secure.enqueue("GET", "/screen/deck",
        { 200,
            { { "Content-Type", "application/json" },
                { "Set-Cookie", "vorn_screen=renewed; Path=/; Max-Age=3600; HttpOnly; Secure" } },
            unclaimedDeck });
    cookieOfNext("GET", "/screen/deck");
    ASSERT_TRUE(waitUntil([&] { return kept() == QStringLiteral("renewed"); }));
    ASSERT_TRUE(onlyTheHostsOwn());
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=renewed"));
    EXPECT_EQ(withoutSecureLines(), 1);
}

} // namespace
