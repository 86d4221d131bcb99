#include "webdeck/IdentityCookies.h"

#include "player/PlayerModel.h"
#include "protocol/Clock.h"
#include "protocol/DeviceCookieStore.h"
#include "webdeck/PageCookies.h"

#include <QUuid>
#include <algorithm>
#include <chrono>

namespace vorn {

namespace {

using namespace std::chrono_literals;

// How long a load waits for the store to confirm the seeded cookie before it goes anyway.
constexpr auto seedPatience = 5s;

// A domain has at most 253 characters; a longer one is cut in the log.
constexpr qsizetype maxDomainLength = 253;

// A cookie of the host alone that no request carries. The store tells of a replaced cookie as
// removed and of its replacement as added right after, and of changes in the order they happen:
// once it tells of this one, it has told of whatever was set before it. Its value is new each
// time, so that a page that sets one of its own ends no check.
constexpr const char *probeName = "vorn_player_probe";
constexpr const char *probePath = "/.vorn-player-probe";
constexpr qint64 probeLife = 60; // seconds

} // namespace

IdentityCookies::IdentityCookies(
    PlayerModel &model, PageCookies &cookies, QUrl page, QString account, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_cookies(cookies)
    , m_page(std::move(page))
    , m_host(PageCookies::hostDomain(m_page))
    , m_account(std::move(account))
{
    connect(&m_cookies, &PageCookies::added, this, &IdentityCookies::reported);
    connect(&m_cookies, &PageCookies::removed, this, &IdentityCookies::removedFromStore);
}

void IdentityCookies::seed()
{
    // A settling in progress ends here: the seeding puts the newest identity in place anyway.
    m_phase = Phase::Seeding;
    m_seeding.reset();
    m_guard.cancel();
    m_quiet.cancel();
    m_probe.clear();
    m_told = 0;
    seedFor(QPointer(this), ++m_seedings);
}

QCoro::Task<void> IdentityCookies::seedFor(QPointer<IdentityCookies> self, quint64 seeding)
{
    const std::optional<QString> stored = co_await self->m_model.cookies().load(self->m_account);
    if (!self || self->m_seedings != seeding)
        co_return;
    self->m_model.noteCookieStore();
    // The keychain's copy of the last renewal that the store told of may still be on its way.
    if (!self->m_newest)
        self->m_newest = stored;
    const std::optional<QNetworkCookie> cookie = self->m_newest
        ? PageCookies::deviceCookie(*self->m_newest, self->m_page, self->m_model.clock().wallNow())
        : std::nullopt;
    // The store keeps its cookies on disk without telling of them, even when asked for them all:
    // a device cookie left there by an earlier run that ended before taking it away, or by a
    // version without the store's cookie filter, would go out first at a longer path. Taken away
    // by address, it goes whatever its domain and path. Whatever the store holds is cleared even
    // when there is nothing to seed: the store cannot say whose it is.
    for (const QUrl &address : deviceAddresses(self->m_page)) {
        self->m_cookies.removeFor(PageCookies::deviceCookieName, address);
        self->m_cookies.removeFor({}, address);
    }
    // Away with the host's own at paths that no request of the device carries too, so that the page's
    // is the only one once the page is up. The store takes these calls in order, the seed last.
    const QList<QNetworkCookie> present = self->m_cookies.cookies();
    for (const QNetworkCookie &known : present) {
        const Standing standing = IdentityCookies::standing(known, self->m_page);
        if ((standing == Standing::HostsOwn || standing == Standing::WithoutSecure)
            && !self->isPagesOwn(known))
            self->m_cookies.remove(known);
    }
    if (!cookie) {
        self->finishSeeding();
        co_return;
    }
    // The store takes the cookie on another path than the page's requests: the page waits until
    // the store says it holds it.
    self->m_seeding = cookie;
    self->m_guard = CancellationSource();
    guard(self, seeding, self->m_guard.token());
    self->m_cookies.set(*cookie, self->m_page);
}

QCoro::Task<void> IdentityCookies::guard(
    QPointer<IdentityCookies> self, quint64 seeding, CancellationToken cancel)
{
    const bool elapsed = co_await self->m_model.clock().sleep(seedPatience, cancel);
    // A cancellation reaches a sleep through the event loop.
    if (!elapsed || cancel.isCancelled() || !self || self->m_seedings != seeding || !self->m_seeding)
        co_return;
    self->finishSeeding();
}

void IdentityCookies::finishSeeding()
{
    m_seeding.reset();
    m_guard.cancel();
    m_phase = Phase::Up;
    Q_EMIT seeded();
}

void IdentityCookies::reported(const QNetworkCookie &cookie)
{
    if (isProbe(cookie)) {
        probeReported(cookie);
        return;
    }
    switch (standing(cookie, m_page)) {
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
    if (m_phase == Phase::Seeding) {
        // The page has not loaded yet, so the server has set nothing since the seeding began: the
        // host's own cookies at other paths are older than the seed.
        if (!isPagesOwn(cookie))
            m_cookies.remove(cookie);
        else if (m_seeding && cookie.value() == m_seeding->value())
            finishSeeding();
        return;
    }
    renewed(cookie);
}

void IdentityCookies::renewed(const QNetworkCookie &cookie)
{
    const QString value = QString::fromUtf8(*deviceValue(cookie));
    if (value.isEmpty()) {
        // A nameless one without a value goes out as a bare name all the same.
        if (!isPagesOwn(cookie))
            m_cookies.remove(cookie);
        return;
    }
    // Whatever the store told of before is older.
    m_newest = value;
    if (isPagesOwn(cookie)) {
        keep(QPointer(&m_model), value, m_account);
    } else if (!pageHolds(value)) {
        // The server's renewal at a path of its own, or without a name, would go out after the page's
        // cookie, at a longer path: the page's takes its value at once. The copy back follows its
        // report.
        setPagesCookie(value);
    }
    settleSoon();
}

void IdentityCookies::removedFromStore(const QNetworkCookie &cookie)
{
    // The player takes every probe away as the store tells of it; a seeding takes away what it
    // replaces.
    if (isProbe(cookie) || m_phase == Phase::Seeding || standing(cookie, m_page) != Standing::HostsOwn)
        return;
    // Evicted by a full jar, deleted by the server, or taken away by the player as it settles.
    settleSoon();
}

void IdentityCookies::settleSoon()
{
    m_phase = Phase::Settling;
    m_probe.clear();
    m_quiet.cancel();
    m_quiet = CancellationSource();
    awaitQuiet(QPointer(this), m_quiet.token());
}

QCoro::Task<void> IdentityCookies::awaitQuiet(QPointer<IdentityCookies> self, CancellationToken cancel)
{
    const bool elapsed = co_await self->m_model.clock().sleep(settlePatience, cancel);
    // A cancellation reaches a sleep through the event loop.
    if (!elapsed || cancel.isCancelled() || !self || self->m_phase != Phase::Settling)
        co_return;
    // Whatever the store set meanwhile, the store tells of before the probe.
    self->m_probe = QUuid::createUuid().toByteArray(QUuid::Id128);
    QNetworkCookie probe(probeName, self->m_probe);
    probe.setPath(QString::fromLatin1(probePath));
    // The engine judges expiry by its own clock.
    probe.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(probeLife));
    self->m_cookies.set(probe, self->m_page);
}

void IdentityCookies::probeReported(const QNetworkCookie &cookie)
{
    m_cookies.remove(cookie);
    if (m_phase == Phase::Settling && !m_probe.isEmpty() && cookie.value() == m_probe)
        settle();
}

void IdentityCookies::settle()
{
    m_phase = Phase::Up;
    m_probe.clear();
    if (!m_newest)
        return;
    const QList<QNetworkCookie> held = m_cookies.cookies();
    if (!pageHolds(*m_newest)) {
        // Evicted by a full jar, or taken away by anything but the player, with nothing in its place:
        // until the next load, the page's requests would go without an identity, and the device
        // would look unpaired.
        if (!holdsIdentity() && !(m_told & RestoreTold)) {
            m_told |= RestoreTold;
            m_model.log(
                QStringLiteral("The page's device cookie went missing: set it again from the keychain."),
                true);
        }
        setPagesCookie(*m_newest);
    }
    // The store takes the calls in order: the page's cookie holds the newest before the others go.
    for (const QNetworkCookie &cookie : held) {
        if (standing(cookie, m_page) == Standing::HostsOwn && !isPagesOwn(cookie))
            m_cookies.remove(cookie);
    }
}

bool IdentityCookies::isProbe(const QNetworkCookie &cookie) const
{
    return cookie.name() == probeName && cookie.domain() == m_host
        && cookie.path() == QLatin1String(probePath);
}

bool IdentityCookies::isPagesOwn(const QNetworkCookie &cookie) const
{
    return !cookie.name().isEmpty() && cookie.path() == m_page.path(QUrl::FullyEncoded);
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

void IdentityCookies::setPagesCookie(const QString &value)
{
    if (const auto own = PageCookies::deviceCookie(value, m_page, m_model.clock().wallNow()))
        m_cookies.set(*own, m_page);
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

void IdentityCookies::copyBack()
{
    // While seeding, the store may still hold what the seed replaces. Else the newest identity is
    // the page's cookie, or is on its way there: of several of the host's own, the store's order
    // may give an older first.
    if (m_phase == Phase::Seeding || m_account.isEmpty() || !m_newest)
        return;
    keep(QPointer(&m_model), *m_newest, m_account);
}

QCoro::Task<void> IdentityCookies::keep(QPointer<PlayerModel> model, QString value, QString account)
{
    const std::optional<QString> stored = co_await model->cookies().load(account);
    if (!model)
        co_return;
    if (stored != value)
        co_await model->cookies().save(account, value);
    if (model)
        model->noteCookieStore();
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

QList<QUrl> IdentityCookies::deviceAddresses(const QUrl &page)
{
    QList<QUrl> addresses { page };
    for (const char *leaf : { "/deck", "/action", "/events" }) {
        QUrl address = page;
        address.setPath(page.path(QUrl::FullyEncoded) + QLatin1String(leaf), QUrl::TolerantMode);
        addresses.append(address);
    }
    QUrl atOrigin = page;
    atOrigin.setPath(QStringLiteral("/screen/action"));
    if (!addresses.contains(atOrigin))
        addresses.append(atOrigin);
    return addresses;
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
