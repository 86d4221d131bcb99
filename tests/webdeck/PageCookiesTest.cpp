/*
 * Checks how a page's URL becomes the device cookie for that page and the domain text for its
 * host. Both tests walk a table of URLs and call static functions that need no running server or
 * engine. They share no state, so rows and tests can be added in any order.
 */
#include "webdeck/PageCookies.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(PageCookies, TheDeviceCookieIsMadeForThePagesHostAndPath)
{
    // A fixed time passed in as the present makes the expiry below exact, whatever the machine's
    // clock says.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const struct
    {
        const char *page;
        const char *value;
        // False where no cookie may come back: the URL has no host, or the value holds a semicolon
        // or a control character. An empty value still makes a cookie.
        bool seeded;
        const char *path;
        // True for https in either case of letters; wss gets a cookie too, but without the Secure
        // flag.
        bool secure;
    } cases[] = {
        { "http://screens.test:3001/screen", "abc", true, "/screen", false },
        { "https://screens.test/screen", "abc", true, "/screen", true },
        { "HTTPS://Screens.Test/screen", "abc", true, "/screen", true },
        { "wss://screens.test/screen", "abc", true, "/screen", false },
        { "https://bücher.test/screen", "abc", true, "/screen", true },
        { "http://[::1]:3001/screen", "abc", true, "/screen", false },
        // A server under a path of its own: the page is there, and so is its cookie.
        { "http://screens.test:3001/base/screen", "abc", true, "/base/screen", false },
        { "http://screens.test/a%20b/screen", "abc", true, "/a%20b/screen", false },
        { "https://screens.test/screen", "", true, "/screen", true },
        { "local", "abc", false, "", false },
        { "file:///tmp/screen", "abc", false, "", false },
        { "https://screens.test/screen", "two;values", false, "", false },
        { "https://screens.test/screen", "line\nbreak", false, "", false },
        { "https://screens.test/screen", "delete\x7f", false, "", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.value);
        const std::optional<QNetworkCookie> cookie
            = PageCookies::deviceCookie(QString::fromUtf8(c.value), QUrl(QString::fromUtf8(c.page)), now);
        // Must come before the cookie is read, since a row without one has nothing to dereference.
        ASSERT_EQ(cookie.has_value(), c.seeded);
        if (!cookie)
            continue;
        EXPECT_EQ(cookie->name(), QByteArray("vorn_screen"));
        EXPECT_EQ(cookie->value(), QByteArray(c.value));
        // Set with the server's address as its origin, it is the host's alone.
        EXPECT_EQ(cookie->domain(), QString());
        EXPECT_EQ(cookie->path(), QString::fromUtf8(c.path));
        // 315360000 seconds are 3650 days of 86400 seconds, counted from the time passed in.
        EXPECT_EQ(cookie->expirationDate(), now.addSecs(315360000));
        EXPECT_EQ(cookie->sameSitePolicy(), QNetworkCookie::SameSite::Strict);
        EXPECT_TRUE(cookie->isHttpOnly());
        EXPECT_EQ(cookie->isSecure(), c.secure);
    }
}

// The port is dropped, letters become lower case, IPv6 keeps its brackets and an international
// name turns into its ASCII form.
TEST(PageCookies, TheHostsDomainIsWrittenAsTheStoreWritesIt)
{
    const struct
    {
        const char *url;
        const char *domain;
    } cases[] = {
        { "http://screens.test:3001/", "screens.test" },
        { "http://127.0.0.1:3001/", "127.0.0.1" },
        { "http://[::1]:3001/", "[::1]" },
        { "http://[2001:DB8::1]/", "[2001:db8::1]" },
        { "https://bücher.test/", "xn--bcher-kva.test" },
        { "local", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageCookies::hostDomain(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.domain))
            << c.url;
}

} // namespace
