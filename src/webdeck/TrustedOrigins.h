#pragma once

#include <QStringList>
#include <QUrl>
#include <QWebEngineNavigationRequest>

namespace vorn {

// The origins whose documents the page bridge serves: the screen server's own, and the one on
// which the player's own load of the screen page ended after the redirects the server sent
// (http to https, bare host to www, another port). A redirect of a navigation the page started
// itself earns no trust: only loads the player starts are followed.
class TrustedOrigins
{
public:
    explicit TrustedOrigins(const QUrl &server);

    // A navigation of the main frame is about to happen; true when the list changed.
    bool navigating(const QUrl &url, QWebEngineNavigationRequest::NavigationType type);
    // The server's origin first; no empty or repeated entries.
    QStringList list() const;
    const QString &server() const { return m_server; }

    // The origin of a document at `url` as its scripts read `location.origin`: scheme, "://",
    // the host in its ASCII form (IPv6 in brackets) and the port unless it is the scheme's
    // default. Empty for anything but http and https with a host: such documents have an opaque
    // origin, which no document shares.
    static QString originOf(const QUrl &url);

private:
    QString m_server;
    // Where the player's latest own load ended, or is heading while it is redirected.
    QString m_landed;
    // The main frame's navigation under way is the player's own load or one of its redirects.
    bool m_following = false;
};

} // namespace vorn
