#include "webdeck/ServerCookieFilter.h"

#include "QStringPrinting.h"
#include "WebDeckTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace vorn;
using namespace vorn::test;

namespace {

TEST(ServerCookieFilter, SharedDomainsAreTheHostAndItsParentsWithADot)
{
    const struct
    {
        const char *host;
        const char *domains; // joined by spaces
    } cases[] = {
        { "screens.test", "screens.test" },
        { "app.screens.test", "app.screens.test screens.test" },
        // Whichever list of public suffixes knows them: a host under one can't be told from one
        // under the server's own domain.
        { "screens.example.co.uk", "screens.example.co.uk example.co.uk co.uk" },
        { "user.github.io", "user.github.io github.io" },
        { "screens.r2.dev", "screens.r2.dev r2.dev" },
        { "localhost", "localhost" },
        { "127.0.0.1", "" },
        { "[::1]", "" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServerCookieFilter::sharedDomains(QString::fromUtf8(c.host)).join(QLatin1Char(' ')),
            QString::fromUtf8(c.domains))
            << c.host;
}

TEST(ServerCookieFilter, RefusesTheHostsThatCouldSetACookieTheServerGetsAndThoseItCannotRead)
{
    const QString server = QStringLiteral("app.screens.test");
    const QStringList domains = ServerCookieFilter::sharedDomains(server);
    const struct
    {
        const char *origin;
        bool refused;
    } cases[] = {
        { "http://app.screens.test:3001/screen", false },
        // Another port or scheme of the server's own host shares its cookies.
        { "https://app.screens.test/", false },
        { "http://evil.screens.test/", true },
        { "http://screens.test/", true },
        { "http://deep.evil.screens.test/", true },
        { "http://sub.app.screens.test/", true },
        { "http://EVIL.Screens.Test/", true },
        // A blob: document is of the origin inside its URL.
        { "blob:http://app.screens.test:3001/8820a5d7-2889-4659-9fee-b05663e3f237", false },
        { "blob:http://evil.screens.test/8820a5d7-2889-4659-9fee-b05663e3f237", true },
        { "filesystem:http://evil.screens.test/temporary/x", true },
        // Hosts that the engine resolves and QUrl holds invalid, which the engine hands over as an
        // empty URL, and anything else without a host.
        { "http://evil-.screens.test/", true },
        { "http://x.-evil.screens.test/", true },
        { "http://-.screens.test/", true },
        { "", true },
        { "about:blank", true },
        { "blob:null/8820a5d7-2889-4659-9fee-b05663e3f237", true },
        // Outside the server's domain: the engine's usual rules.
        { "http://creens.test/", false },
        { "http://evilscreens.test/", false },
        { "http://other.test/", false },
        { "http://127.0.0.1/", false },
        { "blob:http://other.test/8820a5d7-2889-4659-9fee-b05663e3f237", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServerCookieFilter::refuses(server, domains, QUrl(QString::fromUtf8(c.origin))), c.refused)
            << c.origin;
}

TEST(ServerCookieFilter, APublicSuffixOfTheServerIsAsItsOwnDomain)
{
    const QString server = QStringLiteral("screens.r2.dev");
    const QStringList domains = ServerCookieFilter::sharedDomains(server);
    EXPECT_TRUE(ServerCookieFilter::refuses(server, domains, QUrl(QStringLiteral("http://evil.r2.dev/"))));
    EXPECT_FALSE(ServerCookieFilter::refuses(server, domains, QUrl(QStringLiteral("http://evil.dev/"))));
    // An IP address has no domain to share; a host it can't read is refused all the same.
    const QStringList none = ServerCookieFilter::sharedDomains(QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(ServerCookieFilter::refuses(
        QStringLiteral("127.0.0.1"), none, QUrl(QStringLiteral("http://evil.test/"))));
    EXPECT_TRUE(ServerCookieFilter::refuses(
        QStringLiteral("127.0.0.1"), none, QUrl(QStringLiteral("http://evil-.test/"))));
}

// The address of the picture that `host` serves from `server`.
QByteArray pictureOf(const TestScreenServer &server, const QString &host)
{
    return atHost(server, host, QStringLiteral("pixel")).toEncoded();
}

// Has the server's page show a picture from each of `hosts`, each of which answers with a device
// cookie for the server's whole domain.
void servePictures(TestScreenServer &server, const QStringList &hosts)
{
    QByteArray pictures;
    for (const QString &host : hosts)
        pictures += "<img src=\"" + pictureOf(server, host) + "\">";
    QByteArray page = screenPage();
    page.replace("</body>", QByteArray(pictures + "</body>"));
    server.setDefaultAnswer(
        "GET", "/screen", { 200, { { "Content-Type", "text/html; charset=utf-8" } }, page });
    server.setDefaultAnswer("GET", "/pixel",
        { 200,
            { { "Content-Type", "image/gif" },
                { "Set-Cookie",
                    "vorn_screen=tossed; Domain=screens.test; Path=/screen/deck; Max-Age=3600" } },
            fixtureBytes(QStringLiteral("pixel.gif")) });
}

// Hosts named `prefix` and a number, from `first` on, under the server's domain.
QStringList hostsUnderTheDomain(const QString &prefix, int first, int count)
{
    QStringList names;
    for (int i = first; i < first + count; ++i)
        names.append(QStringLiteral("%1%2.evil.screens.test").arg(prefix).arg(i));
    return names;
}

class FilteredPageTest : public IdentityOnThePageTest
{
protected:
    void servePicturesFrom(const QStringList &hosts) { servePictures(server, hosts); }
};

// How a subdomain plants a device cookie for the server's whole domain.
struct Planting
{
    const char *name;
    HeaderList headers; // of the subdomain's page
    const char *script; // run by the subdomain's page
};

void PrintTo(const Planting &planting, std::ostream *out)
{
    *out << planting.name;
}

class PlantedCookieTest : public IdentityOnThePageTest, public testing::WithParamInterface<Planting>
{
};

// The server's page goes to the subdomain's, which plants the cookie, and comes back.
TEST_P(PlantedCookieTest, NeverReachesTheServerOrTheKeychain)
{
    const QByteArray script = GetParam().script;
    QByteArray page = screenPage();
    page.replace("</body>", QByteArray("<script>" + script + "</script></body>"));
    server.setDefaultAnswer("GET", "/plant",
        { 200, HeaderList { { "Content-Type", "text/html; charset=utf-8" } } + GetParam().headers, page });
    keep(QStringLiteral("secret"));
    open();
    ASSERT_TRUE(visit(evil(QStringLiteral("plant"))));
    ASSERT_TRUE(waitUntil([&] { return refusalLines() == 1; }));
    ASSERT_TRUE(visit(atHost(server, QStringLiteral("screens.test"), QStringLiteral("screen"))));
    ASSERT_TRUE(onlyTheHostsOwn());
    EXPECT_EQ(pageCookie(), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("POST", "/screen/action"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(kept(), QStringLiteral("secret"));
    // Said once in the load, however many cookies the subdomain tried; none got into the store.
    EXPECT_EQ(refusalLines(), 1);
    EXPECT_EQ(domainLines(), 0);

    reopen();
    EXPECT_EQ(pageCookie(), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=secret"));

    restart();
    EXPECT_EQ(pageCookie(), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("POST", "/screen/action"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(kept(), QStringLiteral("secret"));
}

INSTANTIATE_TEST_SUITE_P(FromASubdomain, PlantedCookieTest,
    testing::Values(
        Planting { "at /screen/ and at /screen/deck",
            { { "Set-Cookie", "vorn_screen=tossed; Domain=screens.test; Path=/screen/; Max-Age=3600" },
                { "Set-Cookie",
                    "vorn_screen=tossed; Domain=screens.test; Path=/screen/deck; Max-Age=3600" } },
            "" },
        Planting { "at /screen/action",
            { { "Set-Cookie",
                "vorn_screen=tossed; Domain=screens.test; Path=/screen/action; Max-Age=3600" } },
            "" },
        Planting { "as a session cookie",
            { { "Set-Cookie", "vorn_screen=tossed; Domain=screens.test; Path=/screen/deck" } }, "" },
        Planting { "with SameSite=Lax",
            { { "Set-Cookie",
                "vorn_screen=tossed; Domain=screens.test; Path=/screen/deck; Max-Age=3600; SameSite=Lax" } },
            "" },
        Planting { "through document.cookie", {},
            "document.cookie = 'vorn_screen=tossed; domain=screens.test; path=/screen/deck; "
            "max-age=3600';" },
        // The engine keeps a cookie without a name and sends its value alone, which reads as the
        // pair it spells, or as a bare name.
        Planting { "without a name, by Set-Cookie",
            { { "Set-Cookie", "=vorn_screen=tossed; Domain=screens.test; Path=/screen/deck; Max-Age=3600" } },
            "" },
        Planting { "without a name, through document.cookie", {},
            "document.cookie = '=vorn_screen=tossed; domain=screens.test; path=/screen/deck; "
            "max-age=3600';" },
        Planting { "as a bare name",
            { { "Set-Cookie", "vorn_screen; Domain=screens.test; Path=/screen/deck; Max-Age=3600" } }, "" },
        Planting { "under names a loose server takes for it",
            { { "Set-Cookie", "VORN_SCREEN=tossed; Domain=screens.test; Path=/screen/deck; Max-Age=3600" },
                { "Set-Cookie",
                    "\"vorn_screen\"=tossed; Domain=screens.test; Path=/screen/deck; Max-Age=3600" } },
            "" },
        // A full jar: the engine keeps about 180 cookies per domain and evicts the oldest.
        Planting { "among 200 cookies", {},
            "for (var i = 0; i < 200; ++i) document.cookie = 'flood' + i + '=x; domain=screens.test; "
            "path=/screen; max-age=3600';" }));

// A new device: no identity yet, and an image of the subdomain on the server's page sets one for
// the whole domain.
TEST_F(FilteredPageTest, ANewDeviceTakesNoIdentityThatASubdomainSet)
{
    servePicturesFrom({ QStringLiteral("evil.screens.test") });
    open();
    ASSERT_TRUE(waitUntil([&] { return refusalLines() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return deviceCookies().isEmpty(); }));
    EXPECT_FALSE(cookieOfNext("GET", "/screen/deck").contains("vorn_screen"));
    EXPECT_EQ(kept(), std::nullopt);

    restart();
    EXPECT_FALSE(pageCookie().contains("vorn_screen"));
    EXPECT_EQ(kept(), std::nullopt);
}

// The subdomain's answer sends the page's request on to the server with a cookie for the whole
// domain, which would ride on the redirected request before the store could tell of it. Each row
// runs 32 times on one page.
TEST_F(FilteredPageTest, ACookieThatASubdomainSetsInARedirectNeverRidesOnIt)
{
    constexpr int rounds = 32;
    const QByteArray planted = "vorn_screen=tossed; Domain=screens.test; Path=/screen; Max-Age=3600";
    for (const auto &[from, to] :
        { std::pair { "/image", "/screen/deck?image" }, std::pair { "/page", "/screen?page" } }) {
        ScriptedAnswer redirect = ScriptedAnswer::redirect(
            302, atHost(server, QStringLiteral("screens.test"), QString::fromUtf8(to).mid(1)).toEncoded());
        redirect.headers.append({ "Set-Cookie", planted });
        server.setDefaultAnswer("GET", from, redirect);
    }
    keep(QStringLiteral("secret"));
    open();

    for (int round = 0; round < rounds; ++round) {
        evaluate(QStringLiteral("var image = new Image(); image.src = ")
            + DeckWebView::jsStringLiteral(evil(QStringLiteral("image?%1").arg(round)).toString())
            + QStringLiteral("; 1"));
        ASSERT_TRUE(
            waitUntil([&] { return server.requests("GET", "/screen/deck?image").size() == round + 1; }));
        ASSERT_TRUE(visit(evil(QStringLiteral("page?%1").arg(round))));
        ASSERT_EQ(server.requests("GET", "/screen?page").size(), round + 1);
    }
    for (const QByteArray path : { "/screen/deck?image", "/screen?page" }) {
        const QList<RecordedRequest> redirected = server.requests("GET", path);
        const qsizetype clean = std::count_if(redirected.cbegin(), redirected.cend(),
            [](const RecordedRequest &request) { return request.header("Cookie") == "vorn_screen=secret"; });
        EXPECT_EQ(clean, rounds) << path.constData();
    }
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(domainLines(), 0);
    EXPECT_EQ(kept(), QStringLiteral("secret"));
}

// A host under a domain of the server's that the filter once let through.
struct Planter
{
    const char *name;
    const char *server; // the screen server's host
    const char *planter; // the planting page's host
    const char *domain; // that it plants cookies for
    const char *told; // the refusal line's host, empty for one that can't be read
};

void PrintTo(const Planter &planter, std::ostream *out)
{
    *out << planter.name;
}

class PlanterTest : public IdentityOnThePageTest, public testing::WithParamInterface<Planter>
{
};

// The server's page goes to the planter's, which sets cookies for the domain by its answer and by
// its script, and comes back.
TEST_P(PlanterTest, SetsNothingThatReachesTheServer)
{
    const QByteArray domain = GetParam().domain;
    QByteArray page = screenPage();
    page.replace("</body>",
        QByteArray("<script>document.cookie = 'planted_script=1; domain=" + domain
            + "; path=/; max-age=3600';</script></body>"));
    server.setDefaultAnswer("GET", "/plant",
        { 200,
            { { "Content-Type", "text/html; charset=utf-8" },
                { "Set-Cookie", "planted_header=1; Domain=" + domain + "; Path=/; Max-Age=3600" },
                { "Set-Cookie",
                    "vorn_screen=tossed; Domain=" + domain + "; Path=/screen/deck; Max-Age=3600" } },
            page });
    serveFrom(server, QString::fromUtf8(GetParam().server));
    keep(QStringLiteral("secret"));
    open();
    // QUrl takes no host with a label that starts or ends with a hyphen.
    ASSERT_TRUE(visit(QStringLiteral("http://%1:%2/plant")
                          .arg(QString::fromUtf8(GetParam().planter))
                          .arg(server.baseUrl().port())));
    ASSERT_TRUE(visit(DeckWebView::pageAddress(model->server())));
    EXPECT_EQ(pageCookie(), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(cookieOfNext("GET", "/screen/deck"), QByteArray("vorn_screen=secret"));
    EXPECT_EQ(kept(), QStringLiteral("secret"));
    EXPECT_EQ(deviceCookies().size(), 1);
    const QString told = QString::fromUtf8(GetParam().told);
    EXPECT_EQ(told.isEmpty() ? failureLines(
                  QStringLiteral("Refused cookies to a host whose name the player cannot read, which "
                                 "could share a domain with the screen server and set the cookie the "
                                 "server knows this screen by."))
                             : refusalLines(told),
        1);
}

INSTANTIATE_TEST_SUITE_P(OnceLetThrough, PlanterTest,
    testing::Values(Planter { "a label that ends with a hyphen", "screens.test", "evil-.screens.test",
                        "screens.test", "" },
        Planter {
            "a label that starts with a hyphen", "screens.test", "x.-evil.screens.test", "screens.test", "" },
        Planter { "a hyphen alone", "screens.test", "-.screens.test", "screens.test", "" },
        // A public suffix on the system's list that the engine's doesn't have.
        Planter { "under a newer public suffix", "screens.r2.dev", "evil.r2.dev", "r2.dev", "evil.r2.dev" }));

// Measured with Qt 6.4.2: the engine asks the filter about an about:blank or srcdoc frame with the
// URL of the page that made it, about a blob: frame with its blob: URL, and never about a data:
// frame, whose document has no cookies.
TEST_F(FilteredPageTest, TheServersOwnDocumentsKeepTheirCookies)
{
    open();
    evaluate(QStringLiteral(
        "var blank = document.createElement('iframe'); document.body.appendChild(blank);"
        "blank.contentDocument.cookie = 'blank=1; path=/';"
        "var srcdoc = document.createElement('iframe');"
        "srcdoc.srcdoc = '<script>document.cookie = \"srcdoc=1; path=/\"</' + 'script>';"
        "document.body.appendChild(srcdoc);"
        "var blob = document.createElement('iframe');"
        "blob.src = URL.createObjectURL(new Blob(['<script>document.cookie = \"blob=1; path=/\"</' + "
        "'script>'], { type: 'text/html' }));"
        "document.body.appendChild(blob); 1"));
    const auto held = [&](const QByteArray &name) {
        const QUuid id = model->storeID(photoFrame().id);
        const QList<QNetworkCookie> kept = stores->acquire(id).cookies->cookies();
        stores->release(id);
        return std::any_of(kept.cbegin(), kept.cend(),
            [&](const QNetworkCookie &cookie) { return cookie.name() == name; });
    };
    EXPECT_TRUE(waitUntil([&] { return held("blank") && held("srcdoc") && held("blob"); }));
    EXPECT_EQ(
        std::count_if(model->entries().cbegin(), model->entries().cend(),
            [](const LogEntry &entry) { return entry.text.startsWith(QStringLiteral("Refused cookies")); }),
        0);
}

// A page that embeds a picture from each of 300 hosts under the server's domain.
TEST_F(FilteredPageTest, TellsTenRefusedHostsALoadAndCountsTheRest)
{
    constexpr int hosts = 300;
    servePicturesFrom(hostsUnderTheDomain(QStringLiteral("h"), 0, hosts));
    open();
    // The filter is asked before each request goes out.
    ASSERT_TRUE(waitUntil([&] { return server.requests("GET", "/pixel").size() == hosts; }));
    pumpEvents();
    const auto refusals = [&] {
        return std::count_if(model->entries().cbegin(), model->entries().cend(), [](const LogEntry &entry) {
            return entry.text.startsWith(QStringLiteral("Refused cookies to "));
        });
    };
    EXPECT_EQ(refusals(), ServerCookieFilter::toldByName);
    clock.advance(ServerCookieFilter::countPatience);
    const QString count
        = QStringLiteral("Refused cookies to 290 more hosts that share a domain with the screen server.");
    ASSERT_TRUE(waitUntil([&] { return failureLines(count) == 1; }));
    EXPECT_EQ(refusals(), ServerCookieFilter::toldByName + 1);
    EXPECT_TRUE(deviceCookies().isEmpty());
}

class LateCountTest : public OnEachKeychain<IdentityOnAKeychainTest>
{
protected:
    qsizetype refusalLines() const
    {
        return std::count_if(model->entries().cbegin(), model->entries().cend(), [](const LogEntry &entry) {
            return entry.text.startsWith(QStringLiteral("Refused cookies to "));
        });
    }

    static QString countLine(int count)
    {
        return QStringLiteral("Refused cookies to %1 more hosts that share a domain with the screen server.")
            .arg(count);
    }

    // Has the page show pictures from `hosts` and waits until the filter has been asked about each.
    void showPicturesFrom(const QStringList &hosts)
    {
        const qsizetype before = server.requests("GET", "/pixel").size();
        QString script = QStringLiteral("[");
        for (const QString &pictureHost : hosts)
            script += DeckWebView::jsStringLiteral(QString::fromUtf8(pictureOf(server, pictureHost)))
                + QLatin1Char(',');
        script += QStringLiteral("].forEach(function (src) { var picture = new Image(); picture.src = src; "
                                 "document.body.appendChild(picture); }); 1");
        evaluate(script);
        ASSERT_TRUE(
            waitUntil([&] { return server.requests("GET", "/pixel").size() == before + hosts.size(); }));
        pumpEvents();
    }
};

// Hosts refused after the count line, later in the same load, are counted in a later line, which
// comes countPatience after the first of them and tells of every host refused until then.
TEST_P(LateCountTest, CountsTheHostsRefusedAfterTheCountLineInALaterOne)
{
    servePictures(server, hostsUnderTheDomain(QStringLiteral("h"), 0, 20));
    open();
    ASSERT_TRUE(waitUntil([&] { return server.requests("GET", "/pixel").size() == 20; }));
    pumpEvents();
    clock.advance(ServerCookieFilter::countPatience);
    ASSERT_TRUE(waitUntil([&] { return failureLines(countLine(10)) == 1; }));

    ASSERT_NO_FATAL_FAILURE(showPicturesFrom(hostsUnderTheDomain(QStringLiteral("later"), 0, 40)));
    clock.advance(std::chrono::seconds(1));
    ASSERT_NO_FATAL_FAILURE(showPicturesFrom(hostsUnderTheDomain(QStringLiteral("later"), 40, 5)));
    pumpEvents();
    EXPECT_EQ(refusalLines(), ServerCookieFilter::toldByName + 1);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return failureLines(countLine(45)) == 1; }));
    EXPECT_EQ(refusalLines(), ServerCookieFilter::toldByName + 2);
    EXPECT_TRUE(deviceCookies().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(InOneLoad, LateCountTest, testing::Values(Keychain::Memory, Keychain::Desktop));

} // namespace
