#pragma once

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
class TrustedOrigins
{
public:
    explicit TrustedOrigins(const QUrl &server);

    // The main frame asks for a document at `url` for a navigation of `type`, as the engine tells
    // the page's request interceptor.
    void requested(const QUrl &url, QWebEngineUrlRequestInfo::NavigationType type);
    // The server's origin first; no empty or repeated entries.
    QStringList list() const;

    // The origin of a document at `url` as its scripts read `location.origin`: scheme, "://",
    // the host in its ASCII form (IPv6 in brackets) and the port unless it is the scheme's
    // default. Empty for anything but http and https with a host: such documents have an opaque
    // origin, which no document shares.
    static QString originOf(const QUrl &url);

private:
    QString m_server;
    // Where the player's latest own load ended, or is heading while the server redirects it.
    QString m_landed;
};

} // namespace vorn
