#include "webdeck/PageCookies.h"

#include <QWebEngineCookieStore>
#include <algorithm>

namespace vorn {

namespace {

constexpr qint64 tenYears = 315360000; // seconds

// The domain with its leading and trailing dots taken off.
QString bareDomain(const QString &domain)
{
    qsizetype start = 0;
    qsizetype end = domain.size();
    while (start < end && domain[start] == QLatin1Char('.'))
        ++start;
    while (end > start && domain[end - 1] == QLatin1Char('.'))
        --end;
    return domain.sliced(start, end - start);
}

} // namespace

PageCookies::PageCookies(QWebEngineCookieStore &store, QObject *parent)
    : QObject(parent)
{
    connect(&store, &QWebEngineCookieStore::cookieAdded, this, &PageCookies::add);
    connect(&store, &QWebEngineCookieStore::cookieRemoved, this, &PageCookies::remove);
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

void PageCookies::remove(const QNetworkCookie &cookie)
{
    m_cookies.removeIf([&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
}

std::optional<QNetworkCookie> PageCookies::deviceCookie(
    const QString &value, const QUrl &server, const QDateTime &now)
{
    const QString host = server.host(QUrl::FullyEncoded);
    // The engine drops a cookie whose value could end it or start another, without a word.
    const bool takeable = std::none_of(value.cbegin(), value.cend(),
        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char(';'); });
    if (host.isEmpty() || !takeable)
        return std::nullopt;
    QNetworkCookie cookie(QByteArrayLiteral("vorn_screen"), value.toUtf8());
    cookie.setPath(QStringLiteral("/screen"));
    cookie.setExpirationDate(now.addSecs(tenYears));
    cookie.setSameSitePolicy(QNetworkCookie::SameSite::Strict);
    cookie.setHttpOnly(true);
    cookie.setSecure(server.scheme() == QLatin1String("https"));
    return cookie;
}

std::optional<QString> PageCookies::deviceCookieValue(
    const QList<QNetworkCookie> &cookies, const QString &host)
{
    const auto first = [&](auto matches) {
        return std::find_if(cookies.cbegin(), cookies.cend(),
            [&](const QNetworkCookie &cookie) { return cookie.name() == "vorn_screen" && matches(cookie); });
    };
    // The store gives a cookie of the host alone the host as its domain, one for a domain that
    // domain with a leading dot.
    auto found = first([&](const QNetworkCookie &cookie) { return cookie.domain() == host; });
    if (found == cookies.cend())
        found = first([&](const QNetworkCookie &cookie) { return bareDomain(cookie.domain()) == host; });
    if (found == cookies.cend() || found->value().isEmpty())
        return std::nullopt;
    return QString::fromUtf8(found->value());
}

} // namespace vorn
