#pragma once

#include <QByteArray>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>

namespace vorn {

class PageCookies;

// The player's probe in a website data store: a cookie of the server's host alone, at a path that
// no request takes in, with a value that no one else knows. The store tells of its changes in the
// order they happen, and of a replaced cookie as removed and of its replacement as added right
// after: once it tells of the probe, it has told of whatever was set before it. A cookie of the
// same name that a page or a server sets, at another host or path or with another value, is theirs
// and ends no wait.
class StoreProbe
{
public:
    // The probe of the store `cookies` for the screen page `page`.
    StoreProbe(PageCookies &cookies, const QUrl &page);

    // Sets a new probe, which stands for every one before it.
    void send();
    // Whether `cookie` is at the probe's place, the player's or not.
    bool isAt(const QNetworkCookie &cookie) const;
    // Whether the store's word of `cookie`, at the probe's place, says that the probe sent last is
    // back; takes the cookie away, whoever set it.
    bool isBack(const QNetworkCookie &cookie);

private:
    PageCookies &m_cookies;
    const QUrl m_page;
    const QString m_host;
    QByteArray m_value;
};

} // namespace vorn
