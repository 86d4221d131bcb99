#include "webdeck/ServerCookieFilter.h"

#include "webdeck/PageCookies.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QSet>
#include <QWebEngineCookieStore>

namespace vorn {

namespace {

// Qt's own cookie jar knows the public suffixes, and says so when it validates a cookie.
class SuffixCheck : public QNetworkCookieJar
{
public:
    // Whether a host under `domain` may set a cookie for all of it.
    bool takesCookiesFor(const QString &domain) const
    {
        QNetworkCookie cookie("probe", "1");
        cookie.setDomain(QLatin1Char('.') + domain);
        return validateCookie(cookie, QUrl(QStringLiteral("http://probe.") + domain + QLatin1Char('/')));
    }
};

} // namespace

// What the engine's thread and the main thread share.
struct ServerCookieFilter::Refusals
{
    QMutex mutex;
    QSet<QString> told;
    // Read on the main thread only.
    QPointer<ServerCookieFilter> owner;
};

ServerCookieFilter::ServerCookieFilter(QWebEngineCookieStore &store, const QUrl &server, QObject *parent)
    : QObject(parent)
    , m_refusals(std::make_shared<Refusals>())
{
    m_refusals->owner = this;
    const QString host = PageCookies::hostDomain(server);
    const QStringList domains = sharedDomains(host);
    std::weak_ptr<Refusals> refusals = m_refusals;
    store.setCookieFilter([host, domains, refusals](const QWebEngineCookieStore::FilterRequest &request) {
        if (!refuses(host, domains, request.origin))
            return true;
        const QString refused = request.origin.host(QUrl::FullyEncoded);
        const std::shared_ptr<Refusals> shared = refusals.lock();
        if (!shared)
            return false;
        {
            QMutexLocker lock(&shared->mutex);
            if (shared->told.contains(refused))
                return false;
            shared->told.insert(refused);
        }
        // Posting is safe from any thread, and the application outlives every profile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [refusals, refused] {
                if (const std::shared_ptr<Refusals> alive = refusals.lock(); alive && alive->owner)
                    Q_EMIT alive->owner->refused(refused);
            },
            Qt::QueuedConnection);
        return false;
    });
}

ServerCookieFilter::~ServerCookieFilter() = default;

void ServerCookieFilter::loading()
{
    QMutexLocker lock(&m_refusals->mutex);
    m_refusals->told.clear();
}

QStringList ServerCookieFilter::sharedDomains(const QString &host)
{
    if (host.isEmpty() || host.startsWith(QLatin1Char('[')) || !QHostAddress(host).isNull())
        return {};
    const SuffixCheck suffixes;
    QStringList domains;
    for (QString domain = host; domain.contains(QLatin1Char('.'));
         domain = domain.mid(domain.indexOf(QLatin1Char('.')) + 1)) {
        if (suffixes.takesCookiesFor(domain))
            domains.append(domain);
    }
    return domains;
}

bool ServerCookieFilter::refuses(const QString &host, const QStringList &domains, const QUrl &origin)
{
    const QString other = origin.host(QUrl::FullyEncoded);
    if (other.isEmpty() || other == host)
        return false;
    return std::any_of(domains.cbegin(), domains.cend(),
        [&](const QString &domain) { return PageCookies::isUnder(other, domain); });
}

} // namespace vorn
