#include "webdeck/TrustedOrigins.h"

namespace vorn {

TrustedOrigins::TrustedOrigins(const QUrl &server)
    : m_server(originOf(server))
{
}

void TrustedOrigins::loading()
{
    // A service worker of the server's origin may answer the load before the network, and then
    // the interceptor never hears of it.
    m_landed.clear();
    m_requested.clear();
}

void TrustedOrigins::requested(const QUrl &url, QWebEngineUrlRequestInfo::NavigationType type)
{
    m_requested.insert(originOf(url));
    // Only the player's own load is typed: the page cannot start such a navigation. The engine
    // keeps the type on every request of that navigation, the server's redirects included, and a
    // navigation makes no request once its document has come, so whatever the page does next
    // has a type of its own. Measured with Qt 6.4.2: location.replace, a meta refresh of 0 or
    // 1 s, a script setting the location while the document is parsed and location.reload come
    // as NavigationTypeRedirect, location.href as NavigationTypeLink, a form as
    // NavigationTypeFormSubmitted and history.back() as NavigationTypeBackForward; the server's
    // redirects of a link or a client redirect keep its type. The page's own signals cannot tell
    // these apart from the load's redirects, nor mark where its first document starts:
    // navigationRequested reports the server's redirects and the page's alike as
    // RedirectNavigation, loadStarted stays silent for a navigation that starts while the load
    // still runs, and urlChanged for a document at the address already shown.
    if (type == QWebEngineUrlRequestInfo::NavigationTypeTyped)
        m_landed = originOf(url);
}

QStringList TrustedOrigins::list() const
{
    QStringList origins;
    for (const QString &origin : { m_server, m_landed }) {
        if (!origin.isEmpty() && !origins.contains(origin))
            origins.append(origin);
    }
    return origins;
}

bool TrustedOrigins::servedUnseen(const QString &origin) const
{
    return !origin.isEmpty() && originOf(QUrl(origin)) == origin && !m_requested.contains(origin);
}

QString TrustedOrigins::originOf(const QUrl &url)
{
    const QString scheme = url.scheme();
    const int defaultPort = scheme == QLatin1String("https") ? 443
        : scheme == QLatin1String("http")                    ? 80
                                                             : -1;
    QString host = url.host(QUrl::FullyEncoded);
    if (defaultPort < 0 || host.isEmpty())
        return {};
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const int port = url.port(defaultPort);
    return scheme + QStringLiteral("://") + host
        + (port == defaultPort ? QString() : QLatin1Char(':') + QString::number(port));
}

} // namespace vorn
