/*
 * Checks the addresses that deviceAddresses derives from a screen page's address, and their order,
 * since the lambda joins them with spaces and each check compares the whole list as one string.
 */
#include "webdeck/IdentitySeeding.h"

#include "QStringPrinting.h"

#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(IdentitySeeding, TheDeviceSendsItsCookieToItsPageDeckActionsAndStream)
{
    const auto addresses = [](const char *page) {
        QStringList found;
        for (const QUrl &url : IdentitySeeding::deviceAddresses(QUrl(QString::fromUtf8(page))))
            found.append(url.toString());
        return found.join(QLatin1Char(' '));
    };
    // With no base path, the origin's /screen/action is the same as the action address below the
    // page, so it is listed once and four addresses remain.
    EXPECT_EQ(addresses("http://screens.test:3001/screen"),
        QStringLiteral("http://screens.test:3001/screen http://screens.test:3001/screen/deck "
                       "http://screens.test:3001/screen/action http://screens.test:3001/screen/events"));
    // The page posts actions at its origin's /screen/action, under a base path too.
    EXPECT_EQ(addresses("https://screens.test/base/screen"),
        QStringLiteral("https://screens.test/base/screen https://screens.test/base/screen/deck "
                       "https://screens.test/base/screen/action https://screens.test/base/screen/events "
                       "https://screens.test/screen/action"));
}

} // namespace
