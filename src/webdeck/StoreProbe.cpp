#include "webdeck/StoreProbe.h"

#include "webdeck/PageCookies.h"

#include <QDateTime>
#include <QUuid>

namespace vorn {

namespace {

constexpr const char *probeName = "vorn_player_probe";
constexpr const char *probePath = "/.vorn-player-probe";
constexpr qint64 probeLife = 60; // seconds

} // namespace

StoreProbe::StoreProbe(PageCookies &cookies, const QUrl &page)
    : m_cookies(cookies)
    , m_page(page)
    , m_host(PageCookies::hostDomain(page))
{
}

void StoreProbe::send()
{
    m_value = QUuid::createUuid().toByteArray(QUuid::Id128);
    QNetworkCookie probe(probeName, m_value);
    probe.setPath(QString::fromLatin1(probePath));
    // The engine judges expiry by its own clock.
    probe.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(probeLife));
    m_cookies.set(probe, m_page);
}

bool StoreProbe::isAt(const QNetworkCookie &cookie) const
{
    return cookie.name() == probeName && cookie.domain() == m_host
        && cookie.path() == QLatin1String(probePath);
}

bool StoreProbe::isBack(const QNetworkCookie &cookie)
{
    m_cookies.remove(cookie);
    if (m_value.isEmpty() || cookie.value() != m_value)
        return false;
    m_value.clear();
    return true;
}

} // namespace vorn
