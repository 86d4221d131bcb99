#include "webdeck/PageCookies.h"

#include <QWebEngineCookieStore>
#include <algorithm>

namespace vorn {

namespace {

constexpr qint64 tenYears = 315360000; // seconds

} // namespace

PageCookies::PageCookies(QWebEngineCookieStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&store, &QWebEngineCookieStore::cookieAdded, this, &PageCookies::add);
    connect(&store, &QWebEngineCookieStore::cookieRemoved, this, &PageCookies::drop);
    store.loadAllCookies();
}

void PageCookies::add(const QNetworkCookie &cookie)
{
    const auto same = std::find_if(m_cookies.begin(), m_cookies.end(),
        [&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
    if (same != m_cookies.end())
        *same = cookie;
    else
        m_cookies.append(cookie);
    Q_EMIT added(cookie);
}

void PageCookies::drop(const QNetworkCookie &cookie)
{
    m_cookies.removeIf([&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
    Q_EMIT removed(cookie);
}

void PageCookies::set(const QNetworkCookie &cookie, const QUrl &origin)
{
    m_store.setCookie(cookie, origin);
}

void PageCookies::remove(const QNetworkCookie &cookie)
{
    // The engine deletes the cookies that a request for a given address would carry, which takes
    // the host's own along with a domain cookie at a longer path. A cookie set anew with the same
    // name, domain and path but an expiry in the past replaces that one alone, and is not kept
    // (measured with Qt 6.4.2). An https origin may replace a cookie whatever its Secure flag.
    QString domain = cookie.domain();
    const bool forDomain = domain.startsWith(QLatin1Char('.'));
    if (forDomain)
        domain.remove(0, 1);
    QUrl origin;
    origin.setScheme(QStringLiteral("https"));
    origin.setHost(domain);
    // The engine takes no cookie without a name from the player, not even an expired one.
    if (cookie.name().isEmpty()) {
        origin.setPath(cookie.path());
        removeFor({}, origin);
        return;
    }
    QNetworkCookie expired(cookie.name(), QByteArray());
    if (forDomain)
        expired.setDomain(cookie.domain());
    expired.setPath(cookie.path());
    expired.setExpirationDate(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    m_store.setCookie(expired, origin);
}

void PageCookies::removeFor(const QByteArray &name, const QUrl &url)
{
    m_store.deleteCookie(QNetworkCookie(name), url);
}

std::optional<QNetworkCookie> PageCookies::deviceCookie(
    const QString &value, const QUrl &page, const QDateTime &now)
{
    // The engine drops a cookie whose value could end it or start another, without a word.
    const bool takeable = std::none_of(value.cbegin(), value.cend(),
        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char(';'); });
    if (page.host().isEmpty() || !takeable)
        return std::nullopt;
    QNetworkCookie cookie(deviceCookieName, value.toUtf8());
    cookie.setPath(page.path(QUrl::FullyEncoded));
    cookie.setExpirationDate(now.addSecs(tenYears));
    cookie.setSameSitePolicy(QNetworkCookie::SameSite::Strict);
    cookie.setHttpOnly(true);
    cookie.setSecure(page.scheme() == QLatin1String("https"));
    return cookie;
}

QString PageCookies::hostDomain(const QUrl &url)
{
    const QString host = url.host(QUrl::FullyEncoded);
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

bool PageCookies::isUnder(const QString &host, const QString &domain)
{
    return host == domain
        || (host.size() > domain.size() && host.endsWith(domain)
            && host[host.size() - domain.size() - 1] == QLatin1Char('.'));
}

} // namespace vorn
