#include "webdeck/ServerCookieFilter.h"

#include "protocol/Clock.h"
#include "webdeck/PageCookies.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutex>
#include <QSet>
#include <QWebEngineCookieStore>
#include <algorithm>

namespace vorn {

namespace {

constexpr qsizetype maxHostLength = 253;

} // namespace

// What the engine's thread and the main thread share.
struct ServerCookieFilter::Refusals
{
    QMutex mutex;
    // The player's loads so far: a refusal posted in one load is not counted in the next.
    quint64 load = 0;
    // The hosts refused in this load, up to countedAtMost; whether more came.
    QSet<QString> hosts;
    bool full = false;
    // Read on the main thread only.
    QPointer<ServerCookieFilter> owner;
};

ServerCookieFilter::ServerCookieFilter(
    QWebEngineCookieStore &store, const QUrl &server, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_refusals(std::make_shared<Refusals>())
{
    m_refusals->owner = this;
    const QString host = PageCookies::hostDomain(server);
    const QStringList domains = sharedDomains(host);
    std::weak_ptr<Refusals> refusals = m_refusals;
    store.setCookieFilter([host, domains, refusals](const QWebEngineCookieStore::FilterRequest &request) {
        if (!refuses(host, domains, request.origin))
            return true;
        // A name in the DNS has at most 253 characters; the engine may resolve a longer one.
        const QString refused = originHost(request.origin).value_or(QString()).left(maxHostLength);
        const std::shared_ptr<Refusals> shared = refusals.lock();
        if (!shared)
            return false;
        quint64 load = 0;
        bool beyondCount = false;
        {
            QMutexLocker lock(&shared->mutex);
            if (shared->hosts.contains(refused) || shared->full)
                return false;
            // The first host past the count is told as one more, and makes the count "at least".
            beyondCount = shared->hosts.size() >= countedAtMost;
            if (beyondCount)
                shared->full = true;
            else
                shared->hosts.insert(refused);
            load = shared->load;
        }
        // Posting is safe from any thread, and the application outlives every profile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [refusals, refused, load, beyondCount] {
                const std::shared_ptr<Refusals> alive = refusals.lock();
                if (!alive || !alive->owner)
                    return;
                {
                    QMutexLocker lock(&alive->mutex);
                    if (alive->load != load)
                        return;
                }
                alive->owner->newlyRefused(refused, beyondCount);
            },
            Qt::QueuedConnection);
        return false;
    });
}

ServerCookieFilter::~ServerCookieFilter()
{
    m_counting.cancel();
}

void ServerCookieFilter::loading()
{
    {
        QMutexLocker lock(&m_refusals->mutex);
        ++m_refusals->load;
        m_refusals->hosts.clear();
        m_refusals->full = false;
    }
    m_refusedHosts = 0;
    m_toldHosts = 0;
    m_beyondCount = false;
    m_counting.cancel();
    m_countDue = false;
}

void ServerCookieFilter::newlyRefused(const QString &host, bool beyondCount)
{
    ++m_refusedHosts;
    m_beyondCount = m_beyondCount || beyondCount;
    if (m_refusedHosts <= toldByName) {
        m_toldHosts = m_refusedHosts;
        Q_EMIT refused(host);
        return;
    }
    // Hosts refused after a count line are counted in the next one.
    if (!m_countDue) {
        m_countDue = true;
        m_counting = CancellationSource();
        tellCount(QPointer(this), m_clock, m_counting.token());
    }
}

QCoro::Task<void> ServerCookieFilter::tellCount(
    QPointer<ServerCookieFilter> self, Clock &clock, CancellationToken cancel)
{
    const bool elapsed = co_await clock.sleep(countPatience, cancel);
    // A cancellation reaches a sleep through the event loop.
    if (!elapsed || cancel.isCancelled() || !self)
        co_return;
    self->m_countDue = false;
    const int more = self->m_refusedHosts - std::exchange(self->m_toldHosts, self->m_refusedHosts);
    Q_EMIT self->refusedMore(more, self->m_beyondCount);
}

QStringList ServerCookieFilter::sharedDomains(const QString &host)
{
    if (host.isEmpty() || host.startsWith(QLatin1Char('[')) || !QHostAddress(host).isNull())
        return {};
    // Qt's list of public suffixes is the system's, newer than the engine's built-in one, which
    // lets a host under "r2.dev" set a cookie for all of it. Whichever list a suffix is on, a
    // host under it can't be told from one under the server's own domain.
    QStringList domains { host };
    for (qsizetype dot = host.indexOf(QLatin1Char('.')); dot >= 0;
         dot = host.indexOf(QLatin1Char('.'), dot + 1)) {
        const QString parent = host.mid(dot + 1);
        if (parent.contains(QLatin1Char('.')))
            domains.append(parent);
    }
    return domains;
}

std::optional<QString> ServerCookieFilter::originHost(const QUrl &origin)
{
    const QString scheme = origin.scheme();
    // A blob: or filesystem: URL holds the URL of the origin that made it.
    const QUrl inner = scheme == QLatin1String("blob") || scheme == QLatin1String("filesystem")
        ? QUrl(origin.path(QUrl::FullyEncoded))
        : origin;
    if (!inner.isValid() || inner.host().isEmpty())
        return std::nullopt;
    return PageCookies::hostDomain(inner);
}

bool ServerCookieFilter::refuses(const QString &host, const QStringList &domains, const QUrl &origin)
{
    const std::optional<QString> other = originHost(origin);
    if (!other)
        return true;
    if (*other == host)
        return false;
    return std::any_of(domains.cbegin(), domains.cend(),
        [&](const QString &domain) { return PageCookies::isUnder(*other, domain); });
}

} // namespace vorn
