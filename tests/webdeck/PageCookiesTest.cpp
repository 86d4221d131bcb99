#include "webdeck/PageCookies.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(PageCookies, TheDeviceCookieIsMadeForTheServersAddress)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const struct
    {
        const char *server;
        const char *value;
        bool seeded;
        bool secure;
    } cases[] = {
        { "http://screens.test:3001/", "abc", true, false },
        { "https://screens.test/", "abc", true, true },
        { "HTTPS://Screens.Test/", "abc", true, true },
        { "wss://screens.test/", "abc", true, false },
        { "https://bücher.test/", "abc", true, true },
        { "https://screens.test/", "", true, true },
        { "local", "abc", false, false },
        { "file:///tmp/", "abc", false, false },
        { "https://screens.test/", "two;values", false, false },
        { "https://screens.test/", "line\nbreak", false, false },
        { "https://screens.test/", "delete\x7f", false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + c.value);
        const std::optional<QNetworkCookie> cookie
            = PageCookies::deviceCookie(QString::fromUtf8(c.value), QUrl(QString::fromUtf8(c.server)), now);
        ASSERT_EQ(cookie.has_value(), c.seeded);
        if (!cookie)
            continue;
        EXPECT_EQ(cookie->name(), QByteArray("vorn_screen"));
        EXPECT_EQ(cookie->value(), QByteArray(c.value));
        // Set with the server's address as its origin, it is the host's alone.
        EXPECT_EQ(cookie->domain(), QString());
        EXPECT_EQ(cookie->path(), QStringLiteral("/screen"));
        EXPECT_EQ(cookie->expirationDate(), now.addSecs(315360000));
        EXPECT_EQ(cookie->sameSitePolicy(), QNetworkCookie::SameSite::Strict);
        EXPECT_TRUE(cookie->isHttpOnly());
        EXPECT_EQ(cookie->isSecure(), c.secure);
    }
}

TEST(PageCookies, TheCopiedBackCookieIsTheServersHostsOwnBeforeOneForItsDomain)
{
    const auto cookie = [](const char *name, const char *value, const char *domain) {
        QNetworkCookie made { QByteArray(name), QByteArray(value) };
        made.setDomain(QString::fromUtf8(domain));
        return made;
    };
    const struct
    {
        const char *name;
        QList<QNetworkCookie> cookies;
        std::optional<QString> value;
    } cases[] = {
        { "none", {}, std::nullopt },
        { "the host's own", { cookie("vorn_screen", "a", "screens.test") }, QStringLiteral("a") },
        // As the store gives a cookie for a domain.
        { "the domain's", { cookie("vorn_screen", "a", ".screens.test") }, QStringLiteral("a") },
        { "with dots either side", { cookie("vorn_screen", "a", "..screens.test.") }, QStringLiteral("a") },
        { "a subdomain's", { cookie("vorn_screen", "a", "www.screens.test") }, std::nullopt },
        { "a parent domain's", { cookie("vorn_screen", "a", "test") }, std::nullopt },
        { "another name", { cookie("vorn_screen2", "a", "screens.test") }, std::nullopt },
        // Any subdomain can set the domain's cookie; only the host its own.
        { "the host's own after the domain's",
            { cookie("vorn_screen", "tossed", ".screens.test"),
                cookie("vorn_screen", "own", "screens.test") },
            QStringLiteral("own") },
        { "the host's own before the domain's",
            { cookie("vorn_screen", "own", "screens.test"),
                cookie("vorn_screen", "tossed", ".screens.test") },
            QStringLiteral("own") },
        { "the first of the host's own",
            { cookie("vorn_screen", "first", "screens.test"),
                cookie("vorn_screen", "second", "screens.test") },
            QStringLiteral("first") },
        { "the first of the domain's",
            { cookie("vorn_screen", "first", ".screens.test"),
                cookie("vorn_screen", "second", "screens.test.") },
            QStringLiteral("first") },
        { "past the subdomain's",
            { cookie("vorn_screen", "sub", "a.screens.test"), cookie("vorn_screen", "own", "screens.test") },
            QStringLiteral("own") },
        // The cookie picked decides, even when it is empty and another one is not.
        { "an empty value",
            { cookie("vorn_screen", "", "screens.test"), cookie("vorn_screen", "later", "screens.test") },
            std::nullopt },
        { "the host's own empty",
            { cookie("vorn_screen", "tossed", ".screens.test"), cookie("vorn_screen", "", "screens.test") },
            std::nullopt },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PageCookies::deviceCookieValue(c.cookies, QStringLiteral("screens.test")), c.value)
            << c.name;
    }
}

} // namespace
