#include "webdeck/IdentityCookies.h"

#include "player/PlayerModel.h"
#include "protocol/Clock.h"
#include "webdeck/IdentitySeeding.h"
#include "webdeck/PageCookies.h"

#include <algorithm>
#include <chrono>

namespace vorn {

namespace {

using namespace std::chrono_literals;

// How long the identity's cookies outlive their host. The engine takes an answer's cookies only
// once the main thread has let the answer through the store's request interceptor (measured with
// Qt 6.4.2): an answer to a page that went, or whose process ended, sets its cookies after the
// host is gone, within milliseconds once the main thread is free again.
constexpr auto lingerPatience = 5s;

// A domain has at most 253 characters; a longer one is cut in the log.
constexpr qsizetype maxDomainLength = 253;

} // namespace

IdentityCookies::IdentityCookies(
    PlayerModel &model, PageCookies &cookies, QUrl page, QString account, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_cookies(cookies)
    , m_page(std::move(page))
    , m_account(std::move(account))
    , m_probe(m_cookies, m_page)
    , m_seeding(new IdentitySeeding(m_model, m_cookies, m_page, m_account, this))
{
    connect(&m_cookies, &PageCookies::added, this, &IdentityCookies::reported);
    connect(&m_cookies, &PageCookies::removed, this, &IdentityCookies::removedFromStore);
    connect(m_seeding, &IdentitySeeding::hearOut, this, [this] { sendProbe(ForSeeding); });
    connect(m_seeding, &IdentitySeeding::seeded, this, &IdentityCookies::seedingDone);
}

IdentityCookies::~IdentityCookies()
{
    m_lingering.cancel();
    m_quiet.cancel();
    for (const OneShot<bool> &waiting : std::exchange(m_waiting, {}))
        waiting.resume(false);
}

void IdentityCookies::seed()
{
    // A settling in progress ends here: the seeding puts the newest identity in place anyway.
    m_phase = Phase::Seeding;
    m_quiet.cancel();
    m_probeFor &= ~ForSettling;
    m_removing.clear();
    m_told = 0;
    m_seeding->start();
}

void IdentityCookies::seedingDone()
{
    m_phase = Phase::Up;
    Q_EMIT seeded();
}

QCoro::Task<void> IdentityCookies::heardOut()
{
    // Twice: an answer that reached the engine as the first probe went out sets its cookies once
    // the main thread has let it through, after that probe and before the second.
    QPointer<IdentityCookies> self(this);
    for (int round = 0; round < 2 && self; ++round) {
        OneShot<bool> heard;
        self->m_waiting.append(heard);
        self->sendProbe(ForWaiting);
        if (!co_await heard)
            co_return;
    }
}

void IdentityCookies::leave()
{
    m_phase = Phase::Leaving;
    m_seeding->stop();
    m_quiet.cancel();
    // It outlives the host, not the store it hears, nor the model that keeps the identity.
    setParent(&m_cookies);
    connect(&m_model, &QObject::destroyed, this, [this] { delete this; });
    if (!m_waiting.isEmpty())
        sendProbe(ForWaiting);
    if (!m_model.identities().knows(m_account) && m_waiting.isEmpty()) {
        deleteLater();
        return;
    }
    m_lingering = CancellationSource();
    linger(QPointer(this), m_lingering.token());
}

QCoro::Task<void> IdentityCookies::linger(QPointer<IdentityCookies> self, CancellationToken cancel)
{
    const bool elapsed = co_await self->m_model.clock().sleep(lingerPatience, cancel);
    // A cancellation reaches a sleep through the event loop.
    if (elapsed && !cancel.isCancelled() && self)
        self->deleteLater();
}

void IdentityCookies::reported(const QNetworkCookie &cookie)
{
    if (m_probe.isAt(cookie)) {
        probeReported(cookie);
        return;
    }
    const Standing standing = IdentityCookies::standing(cookie, m_page);
    if (m_phase == Phase::Leaving) {
        // Only what makes the newest identity: the next host cleans the store.
        if (standing == Standing::HostsOwn && !deviceValue(cookie)->isEmpty())
            renew(QString::fromUtf8(*deviceValue(cookie)));
        return;
    }
    switch (standing) {
    case Standing::Unrelated:
        return;
    case Standing::ForItsDomain:
        removeTelling(cookie, StrayTold,
            QStringLiteral("Removed a device cookie for the domain ")
                + cookie.domain().mid(1).left(maxDomainLength)
                + QStringLiteral(", which every host under it can set: the screen server should set its "
                                 "device cookie without a Domain attribute."));
        return;
    case Standing::WithoutSecure:
        removeTelling(cookie, WithoutSecureTold,
            QStringLiteral("Removed a device cookie without Secure, which a plain-http answer for the "
                           "screen server's host can set: the screen server should set its device "
                           "cookie with a Secure attribute."));
        return;
    case Standing::HostsOwn:
        break;
    }
    if (m_phase == Phase::Seeding)
        m_seeding->reported(cookie);
    else
        renewed(cookie);
}

void IdentityCookies::renewed(const QNetworkCookie &cookie)
{
    const QString value = QString::fromUtf8(*deviceValue(cookie));
    if (value.isEmpty()) {
        // A nameless one without a value goes out as a bare name all the same.
        if (!isPagesOwn(cookie))
            removeOwn(cookie);
        return;
    }
    // Whatever the store told of before is older.
    renew(value);
    // The server's renewal at a path of its own, or without a name, would go out after the page's
    // cookie, at a longer path: the page's takes its value at once.
    if (!isPagesOwn(cookie) && !pageHolds(value))
        setPagesCookie(value);
    settleSoon();
}

void IdentityCookies::removedFromStore(const QNetworkCookie &cookie)
{
    // The player takes every probe away as the store tells of it, and its own removals are no
    // change of the server's; a seeding takes away what it replaces.
    if (m_probe.isAt(cookie) || standing(cookie, m_page) != Standing::HostsOwn || wasRemovedByPlayer(cookie))
        return;
    // Evicted by a full jar, or deleted by the server.
    if (m_phase == Phase::Up || m_phase == Phase::Settling)
        settleSoon();
}

void IdentityCookies::settleSoon()
{
    const std::chrono::nanoseconds now = m_model.clock().monotonicNow();
    if (m_phase != Phase::Settling) {
        m_phase = Phase::Settling;
        m_settleBy = now + settleAtMost;
    } else if (now >= m_settleBy) {
        // The wait has ended or ends now, and the probe that follows it settles.
        return;
    }
    m_probeFor &= ~ForSettling;
    m_quiet.cancel();
    m_quiet = CancellationSource();
    awaitQuiet(QPointer(this), std::min<std::chrono::nanoseconds>(settlePatience, m_settleBy - now),
        m_quiet.token());
}

QCoro::Task<void> IdentityCookies::awaitQuiet(
    QPointer<IdentityCookies> self, std::chrono::nanoseconds wait, CancellationToken cancel)
{
    const bool elapsed = co_await self->m_model.clock().sleep(wait, cancel);
    // A cancellation reaches a sleep through the event loop.
    if (!elapsed || cancel.isCancelled() || !self || self->m_phase != Phase::Settling)
        co_return;
    // Whatever the store set meanwhile, the store tells of before the probe.
    self->sendProbe(ForSettling);
}

void IdentityCookies::sendProbe(Purpose purpose)
{
    // A newer probe stands for the older ones, which no longer count.
    m_probeFor |= purpose;
    m_probe.send();
}

void IdentityCookies::probeReported(const QNetworkCookie &cookie)
{
    if (!m_probe.isBack(cookie))
        return;
    const int purposes = std::exchange(m_probeFor, 0);
    if ((purposes & ForSettling) && m_phase == Phase::Settling)
        settle();
    if ((purposes & ForSeeding) && m_phase == Phase::Seeding)
        m_seeding->heard();
    for (const OneShot<bool> &waiting : std::exchange(m_waiting, {}))
        waiting.resume(true);
}

void IdentityCookies::settle()
{
    m_phase = Phase::Up;
    const std::optional<QString> identity = m_model.identities().known(m_account);
    if (!identity)
        return;
    const QList<QNetworkCookie> held = m_cookies.cookies();
    if (!pageHolds(*identity)) {
        // Evicted by a full jar, or taken away by anything but the player, with nothing in its place:
        // until the next load, the page's requests would go without an identity, and the device
        // would look unpaired.
        if (!holdsIdentity() && !(m_told & RestoreTold)) {
            m_told |= RestoreTold;
            m_model.log(
                QStringLiteral("The page's device cookie went missing: set it again from the keychain."),
                true);
        }
        setPagesCookie(*identity);
    }
    // The store takes the calls in order: the page's cookie holds the newest before the others go.
    for (const QNetworkCookie &cookie : held) {
        if (standing(cookie, m_page) == Standing::HostsOwn && !isPagesOwn(cookie))
            removeOwn(cookie);
    }
}

bool IdentityCookies::isPagesOwn(const QNetworkCookie &cookie, const QUrl &page)
{
    return !cookie.name().isEmpty() && cookie.path() == page.path(QUrl::FullyEncoded);
}

bool IdentityCookies::pageHolds(const QString &value) const
{
    return std::any_of(
        m_cookies.cookies().cbegin(), m_cookies.cookies().cend(), [&](const QNetworkCookie &cookie) {
            return isPagesOwn(cookie) && standing(cookie, m_page) == Standing::HostsOwn
                && cookie.value() == value.toUtf8();
        });
}

bool IdentityCookies::holdsIdentity() const
{
    return std::any_of(
        m_cookies.cookies().cbegin(), m_cookies.cookies().cend(), [&](const QNetworkCookie &cookie) {
            return standing(cookie, m_page) == Standing::HostsOwn && !deviceValue(cookie)->isEmpty();
        });
}

void IdentityCookies::renew(const QString &value)
{
    if (!m_account.isEmpty())
        m_model.identities().renew(m_account, value);
}

void IdentityCookies::setPagesCookie(const QString &value)
{
    if (const auto own = PageCookies::deviceCookie(value, m_page, m_model.clock().wallNow()))
        m_cookies.set(*own, m_page);
}

void IdentityCookies::removeOwn(const QNetworkCookie &cookie)
{
    // A removal the store never tells of, of a cookie that went before, leaves its entry until
    // the next seeding; the engine keeps fewer cookies than this for a host.
    constexpr qsizetype remembered = 200;
    if (m_removing.size() >= remembered)
        m_removing.removeFirst();
    m_removing.append(cookie);
    m_cookies.remove(cookie);
}

bool IdentityCookies::wasRemovedByPlayer(const QNetworkCookie &cookie)
{
    const auto own = std::find_if(m_removing.cbegin(), m_removing.cend(),
        [&](const QNetworkCookie &removed) { return removed.hasSameIdentifier(cookie); });
    if (own == m_removing.cend())
        return false;
    m_removing.erase(own);
    return true;
}

void IdentityCookies::removeTelling(const QNetworkCookie &cookie, Notice notice, const QString &line)
{
    m_cookies.remove(cookie);
    // Once per load: a page may set such a cookie again and again.
    if (m_told & notice)
        return;
    m_told |= notice;
    m_model.log(line, true);
}

std::optional<QByteArray> IdentityCookies::deviceValue(const QNetworkCookie &cookie)
{
    const QByteArray name = PageCookies::deviceCookieName;
    if (!cookie.name().isEmpty())
        return cookie.name() == name ? std::optional(cookie.value()) : std::nullopt;
    // The engine sends a nameless cookie as its value alone, which the server splits at its first
    // "=" and trims, as it does every pair of the header.
    const QByteArray value = cookie.value();
    const qsizetype equals = value.indexOf('=');
    if ((equals < 0 ? value : value.left(equals)).trimmed() != name)
        return std::nullopt;
    return equals < 0 ? QByteArray() : value.mid(equals + 1).trimmed();
}

IdentityCookies::Standing IdentityCookies::standing(const QNetworkCookie &cookie, const QUrl &page)
{
    const QString host = PageCookies::hostDomain(page);
    if (!deviceValue(cookie) || host.isEmpty())
        return Standing::Unrelated;
    const QString domain = cookie.domain();
    if (domain == host) {
        // Measured with Qt 6.4.2: a plain-http answer for the host may set a device cookie at a path
        // that the Secure one's doesn't take in ("/"), and requests over https carry both.
        const bool https = page.scheme() == QLatin1String("https");
        return https && !cookie.isSecure() ? Standing::WithoutSecure : Standing::HostsOwn;
    }
    // The store gives a cookie for a domain that domain with a leading dot.
    if (!domain.startsWith(QLatin1Char('.')))
        return Standing::Unrelated;
    const QString bare = domain.mid(1);
    if (!bare.isEmpty() && PageCookies::isUnder(host, bare))
        return Standing::ForItsDomain;
    return Standing::Unrelated;
}

} // namespace vorn
