#include "webdeck/TrustedOrigins.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

using Type = QWebEngineNavigationRequest::NavigationType;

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

TEST(TrustedOrigins, OnlyRedirectsOfThePlayersOwnLoadAreTrusted)
{
    const QUrl server(QStringLiteral("http://screens.test:3001/base/"));
    const QUrl screen(QStringLiteral("http://screens.test:3001/base/screen"));
    const QUrl secure(QStringLiteral("https://www.screens.test/screen"));
    const QUrl elsewhere(QStringLiteral("https://elsewhere.test/"));
    const QStringList serverOnly { QStringLiteral("http://screens.test:3001") };
    const QStringList redirected { QStringLiteral("http://screens.test:3001"),
        QStringLiteral("https://www.screens.test") };
    const struct
    {
        const char *name;
        QList<std::pair<QUrl, Type>> navigations;
        QStringList trusted;
    } cases[] = {
        { "nothing loaded yet", {}, serverOnly },
        { "the load without redirects", { { screen, Type::TypedNavigation } }, serverOnly },
        { "the load redirected twice",
            { { screen, Type::TypedNavigation },
                { QUrl(QStringLiteral("https://screens.test/screen")), Type::RedirectNavigation },
                { secure, Type::RedirectNavigation } },
            redirected },
        { "the page's navigation redirected",
            { { screen, Type::TypedNavigation }, { screen, Type::LinkClickedNavigation },
                { elsewhere, Type::RedirectNavigation } },
            serverOnly },
        { "a redirect of the page's navigation after the load's",
            { { screen, Type::TypedNavigation }, { secure, Type::RedirectNavigation },
                { secure, Type::OtherNavigation }, { elsewhere, Type::RedirectNavigation } },
            redirected },
        { "a redirect to a document without an origin",
            { { screen, Type::TypedNavigation },
                { QUrl(QStringLiteral("data:text/html,hi")), Type::RedirectNavigation } },
            serverOnly },
        { "a new load forgets the old redirect",
            { { screen, Type::TypedNavigation }, { secure, Type::RedirectNavigation },
                { screen, Type::TypedNavigation } },
            serverOnly },
    };
    for (const auto &c : cases) {
        TrustedOrigins origins(server);
        for (const auto &[url, type] : c.navigations)
            origins.navigating(url, type);
        EXPECT_EQ(origins.list(), c.trusted) << c.name;
    }
}

} // namespace
