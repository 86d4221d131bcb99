#include "webdeck/ServerCookieFilter.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(ServerCookieFilter, SharedDomainsAreTheHostAndItsParentsButPublicSuffixes)
{
    const struct
    {
        const char *host;
        const char *domains; // joined by spaces
    } cases[] = {
        { "screens.test", "screens.test" },
        { "app.screens.test", "app.screens.test screens.test" },
        // No host can set a cookie for a public suffix or a top-level domain.
        { "screens.example.co.uk", "screens.example.co.uk example.co.uk" },
        { "user.github.io", "user.github.io" },
        { "localhost", "" },
        { "127.0.0.1", "" },
        { "[::1]", "" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServerCookieFilter::sharedDomains(QString::fromUtf8(c.host)).join(QLatin1Char(' ')),
            QString::fromUtf8(c.domains))
            << c.host;
}

TEST(ServerCookieFilter, RefusesTheHostsThatCouldSetACookieTheServerGets)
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
        // Outside the server's domain: the engine's usual rules.
        { "http://creens.test/", false },
        { "http://evilscreens.test/", false },
        { "http://other.test/", false },
        { "http://127.0.0.1/", false },
        { "about:blank", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServerCookieFilter::refuses(server, domains, QUrl(QString::fromUtf8(c.origin))), c.refused)
            << c.origin;
}

} // namespace
