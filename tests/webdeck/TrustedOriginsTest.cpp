#include "webdeck/TrustedOrigins.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

using Type = QWebEngineUrlRequestInfo::NavigationType;

TEST(TrustedOrigins, OriginsAreWrittenAsDocumentsReadThem)
{
    const struct
    {
        const char *url;
        const char *origin;
    } cases[] = {
        { "http://127.0.0.1:3001/screen", "http://127.0.0.1:3001" },
        { "http://screens.test:80/screen", "http://screens.test" },
        { "https://screens.test:443/", "https://screens.test" },
        { "https://screens.test:80/", "https://screens.test:80" },
        { "HTTPS://Screens.TEST/screen?x=1#y", "https://screens.test" },
        { "https://user:secret@screens.test/", "https://screens.test" },
        { "http://[::1]:8080/screen", "http://[::1]:8080" },
        { "https://bücher.test/screen", "https://xn--bcher-kva.test" },
        { "file:///tmp/screen.html", "" },
        { "data:text/html,hello", "" },
        { "about:blank", "" },
        { "/screen", "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TrustedOrigins::originOf(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.origin))
            << c.url;
    }
}

// The requests for documents of the main frame, with the types the engine gives them.
TEST(TrustedOrigins, OnlyRedirectsOfThePlayersOwnLoadAreTrusted)
{
    const QUrl server(QStringLiteral("http://screens.test:3001/base/"));
    const QUrl screen(QStringLiteral("http://screens.test:3001/base/screen"));
    const QUrl secure(QStringLiteral("https://www.screens.test/screen"));
    const QUrl elsewhere(QStringLiteral("https://elsewhere.test/"));
    const QUrl further(QStringLiteral("https://further.test/"));
    const QStringList serverOnly { QStringLiteral("http://screens.test:3001") };
    const QStringList redirected { QStringLiteral("http://screens.test:3001"),
        QStringLiteral("https://www.screens.test") };
    const struct
    {
        const char *name;
        QList<std::pair<QUrl, Type>> requests;
        QStringList trusted;
    } cases[] = {
        { "nothing loaded yet", {}, serverOnly },
        { "the load without redirects", { { screen, Type::NavigationTypeTyped } }, serverOnly },
        // The server's redirects of the player's load keep the load's type.
        { "the load redirected twice",
            { { screen, Type::NavigationTypeTyped },
                { QUrl(QStringLiteral("https://screens.test/screen")), Type::NavigationTypeTyped },
                { secure, Type::NavigationTypeTyped } },
            redirected },
        // location.replace, a meta refresh of any delay, a script during parsing, location.reload.
        { "a client redirect",
            { { screen, Type::NavigationTypeTyped }, { elsewhere, Type::NavigationTypeRedirect } },
            serverOnly },
        { "a client redirect redirected by its server",
            { { screen, Type::NavigationTypeTyped }, { elsewhere, Type::NavigationTypeRedirect },
                { further, Type::NavigationTypeRedirect } },
            serverOnly },
        { "a client redirect after the server's",
            { { screen, Type::NavigationTypeTyped }, { secure, Type::NavigationTypeTyped },
                { elsewhere, Type::NavigationTypeRedirect } },
            redirected },
        // location.href and its server's redirect.
        { "a link",
            { { screen, Type::NavigationTypeTyped }, { elsewhere, Type::NavigationTypeLink },
                { further, Type::NavigationTypeLink } },
            serverOnly },
        { "a form",
            { { screen, Type::NavigationTypeTyped }, { elsewhere, Type::NavigationTypeFormSubmitted } },
            serverOnly },
        { "a step back to a page of another origin",
            { { screen, Type::NavigationTypeTyped }, { elsewhere, Type::NavigationTypeBackForward } },
            serverOnly },
        { "a redirect to a document without an origin",
            { { screen, Type::NavigationTypeTyped },
                { QUrl(QStringLiteral("data:text/html,hi")), Type::NavigationTypeTyped } },
            serverOnly },
        { "a new load forgets the old redirect",
            { { screen, Type::NavigationTypeTyped }, { secure, Type::NavigationTypeTyped },
                { screen, Type::NavigationTypeTyped } },
            serverOnly },
    };
    for (const auto &c : cases) {
        TrustedOrigins origins(server);
        for (const auto &[url, type] : c.requests)
            origins.requested(url, type);
        EXPECT_EQ(origins.list(), c.trusted) << c.name;
    }
}

TEST(TrustedOrigins, ANewLoadOfThePlayerForgetsWhereTheLastOneEnded)
{
    TrustedOrigins origins(QUrl(QStringLiteral("http://screens.test:3001/")));
    origins.requested(QUrl(QStringLiteral("http://screens.test:3001/screen")), Type::NavigationTypeTyped);
    origins.requested(QUrl(QStringLiteral("https://www.screens.test/screen")), Type::NavigationTypeTyped);
    // A service worker of the server's origin answers the next load: no request tells of it.
    origins.loading();
    EXPECT_EQ(origins.list(), QStringList { QStringLiteral("http://screens.test:3001") });
}

// A document that its service worker served came without a request of the main frame.
TEST(TrustedOrigins, ADocumentOfAnOriginNotRequestedSinceTheLoadBeganWasServedByAWorker)
{
    TrustedOrigins origins(QUrl(QStringLiteral("http://screens.test:3001/")));
    origins.requested(QUrl(QStringLiteral("http://screens.test:3001/screen")), Type::NavigationTypeTyped);
    origins.requested(QUrl(QStringLiteral("https://landing.test/screen")), Type::NavigationTypeTyped);
    origins.requested(QUrl(QStringLiteral("https://linked.test/")), Type::NavigationTypeLink);
    // The player loads the page again while the linked document still shows.
    origins.requested(QUrl(QStringLiteral("http://screens.test:3001/screen")), Type::NavigationTypeTyped);
    const struct
    {
        const char *origin; // as the document reads it
        bool unseen;
    } cases[] = {
        { "https://landing.test", false },
        { "https://linked.test", false },
        { "http://screens.test:3001", false },
        { "https://elsewhere.test", true },
        { "https://landing.test:8443", true },
        // An opaque origin: its document was sandboxed, or has no address of its own.
        { "null", false },
        { "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(origins.servedUnseen(QString::fromUtf8(c.origin)), c.unseen) << c.origin;

    // A new load of the player that a worker answers.
    origins.loading();
    EXPECT_TRUE(origins.servedUnseen(QStringLiteral("https://landing.test")));
}

} // namespace
