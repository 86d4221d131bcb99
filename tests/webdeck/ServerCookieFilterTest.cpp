#include "webdeck/ServerCookieFilter.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

using namespace vorn;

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

} // namespace
