#pragma once

#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>

namespace vorn {

// The origins whose documents the page bridge serves: the screen server's own, and the one on
// which the player's own load of the screen page ends after the redirects the server sent (http
// to https, bare host to www, another port). Nothing the page navigates to earns trust: not a
// link it follows, a form it submits or a step back in its history, nor a client redirect
// (location.replace, a meta refresh, a script that sets the location while the document is
// parsed), however soon after the load it comes.
//
// Nor does a landing that a service worker of its origin serves: the worker answers before the
// network, so no request for the landing reaches the interceptor, and nothing else the engine
// tells sets the server's redirect apart from the page's own navigation. Measured with Qt 6.4.2:
// the server redirecting the player's load to such a landing gives navigationRequested
// (RedirectNavigation) and then the document. The server's own page sending itself to such an
// origin by a script while it is parsed, after a reload at the same address, gives the very
// same: no urlChanged (the address stays), no loadStarted or loadingChanged (the load still
// runs), no request. Only loadProgress came between, in some runs and not in others.
class TrustedOrigins
{
public:
    explicit TrustedOrigins(const QUrl &server);

    // The player starts its own load of the screen page: where the last one ended is no longer
    // trusted, even if no request of this one reaches the interceptor, and the requests before it
    // are forgotten.
    void loading();
    // The main frame asks for a document at `url` for a navigation of `type`, as the engine tells
    // the request interceptor of the page's store.
    void requested(const QUrl &url, QWebEngineUrlRequestInfo::NavigationType type);
    // The server's origin first; no empty or repeated entries.
    QStringList list() const;
    // A document of `origin`, an http or https origin, came since the player's latest load began
    // with no request of the main frame for that origin: a service worker of that origin served
    // it.
    bool servedUnseen(const QString &origin) const;

    // The origin of a document at `url` as its scripts read `location.origin`: scheme, "://",
    // the host in its ASCII form (IPv6 in brackets) and the port unless it is the scheme's
    // default. Empty for anything but http and https with a host: such documents have an opaque
    // origin, which no document shares.
    static QString originOf(const QUrl &url);

private:
    QString m_server;
    // Where the player's latest own load ended, or is heading while the server redirects it.
    QString m_landed;
    // Where the main frame's requests went since the player's latest load began.
    QSet<QString> m_requested;
};

} // namespace vorn
