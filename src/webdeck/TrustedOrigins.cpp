#include "webdeck/TrustedOrigins.h"

namespace vorn {

TrustedOrigins::TrustedOrigins(const QUrl &server)
    : m_server(originOf(server))
{
}

bool TrustedOrigins::navigating(const QUrl &url, QWebEngineNavigationRequest::NavigationType type)
{
    const QString before = m_landed;
    switch (type) {
    case QWebEngineNavigationRequest::TypedNavigation:
        // Only the browser side starts these, and in this view only the player loads pages.
        m_following = true;
        m_landed = originOf(url);
        break;
    case QWebEngineNavigationRequest::RedirectNavigation:
        if (m_following)
            m_landed = originOf(url);
        break;
    default:
        m_following = false;
        break;
    }
    return m_landed != before;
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
