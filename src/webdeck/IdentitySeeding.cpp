#include "webdeck/IdentitySeeding.h"

#include "player/PlayerModel.h"
#include "protocol/Clock.h"
#include "webdeck/IdentityCookies.h"
#include "webdeck/PageCookies.h"

namespace vorn {

namespace {

using namespace std::chrono_literals;

// How long a load waits for the store to be heard out, or to confirm the seed, before it goes
// anyway.
constexpr auto seedPatience = 5s;

} // namespace

IdentitySeeding::IdentitySeeding(
    PlayerModel &model, PageCookies &cookies, QUrl page, QString account, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_cookies(cookies)
    , m_page(std::move(page))
    , m_account(std::move(account))
{
}

void IdentitySeeding::start()
{
    stop();
    const quint64 seeding = ++m_seedings;
    // The first page of the account in this process: the store holds nothing of this run's to hear,
    // and what it tells of meanwhile it read from disk.
    m_hearing = m_model.identities().knows(m_account);
    if (!m_hearing) {
        seedFor(QPointer(this), seeding);
        return;
    }
    // A page that went, or the last one whose process ended, may have had a renewal that the store
    // made and has yet to tell of; clearing the store would take it away unheard.
    m_step = Step::HearingOut;
    m_guard = CancellationSource();
    guard(QPointer(this), seeding, m_guard.token());
    Q_EMIT hearOut();
}

void IdentitySeeding::stop()
{
    m_step = Step::Idle;
    m_seed.reset();
    m_guard.cancel();
}

void IdentitySeeding::heard()
{
    if (m_step != Step::HearingOut)
        return;
    m_guard.cancel();
    seedFor(QPointer(this), m_seedings);
}

QCoro::Task<void> IdentitySeeding::seedFor(QPointer<IdentitySeeding> self, quint64 seeding)
{
    self->m_step = Step::Seeding;
    const std::optional<QString> newest = co_await self->m_model.identities().newest(self->m_account);
    if (!self || self->m_seedings != seeding || self->m_step != Step::Seeding)
        co_return;
    self->m_model.noteCookieStore();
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
        const IdentityCookies::Standing standing = IdentityCookies::standing(known, self->m_page);
        if ((standing == IdentityCookies::Standing::HostsOwn
                || standing == IdentityCookies::Standing::WithoutSecure)
            && !IdentityCookies::isPagesOwn(known, self->m_page))
            self->m_cookies.remove(known);
    }
    const std::optional<QNetworkCookie> seed = newest
        ? PageCookies::deviceCookie(*newest, self->m_page, self->m_model.clock().wallNow())
        : std::nullopt;
    if (!seed) {
        self->finish();
        co_return;
    }
    self->m_guard = CancellationSource();
    guard(self, seeding, self->m_guard.token());
    self->plant(*seed);
}

void IdentitySeeding::plant(const QNetworkCookie &seed)
{
    // The store takes the cookie on another path than the page's requests: the page waits until
    // the store says it holds it.
    m_seed = seed;
    m_cookies.set(seed, m_page);
}

QCoro::Task<void> IdentitySeeding::guard(
    QPointer<IdentitySeeding> self, quint64 seeding, CancellationToken cancel)
{
    const bool elapsed = co_await self->m_model.clock().sleep(seedPatience, cancel);
    // A cancellation reaches a sleep through the event loop.
    if (!elapsed || cancel.isCancelled() || !self || self->m_seedings != seeding)
        co_return;
    if (self->m_step == Step::HearingOut)
        self->heard();
    else if (self->m_step == Step::Seeding && self->m_seed)
        self->finish();
}

void IdentitySeeding::reported(const QNetworkCookie &cookie)
{
    const QString value = QString::fromUtf8(*IdentityCookies::deviceValue(cookie));
    const bool pagesOwn = IdentityCookies::isPagesOwn(cookie, m_page);
    if (m_step == Step::HearingOut) {
        // Whatever it replaces goes once the store has been heard out.
        if (!value.isEmpty())
            renew(value);
        return;
    }
    if (m_step != Step::Seeding)
        return;
    if (m_seed && pagesOwn && cookie.value() == m_seed->value()) {
        finish();
        return;
    }
    if (!pagesOwn)
        m_cookies.remove(cookie);
    // The first load of the account in this process: the store read the host's own cookies from
    // disk, older than the seed. Else the store has been heard out: the answer to a request of the
    // page before, which the engine took only now, renews the identity that the seeding read.
    if (!m_hearing || value.isEmpty())
        return;
    renew(value);
    if (pagesOwn)
        finish();
    else if (const auto seed = PageCookies::deviceCookie(value, m_page, m_model.clock().wallNow()))
        plant(*seed);
}

void IdentitySeeding::finish()
{
    m_step = Step::Idle;
    m_seed.reset();
    m_guard.cancel();
    Q_EMIT seeded();
}

void IdentitySeeding::renew(const QString &value)
{
    if (!m_account.isEmpty())
        m_model.identities().renew(m_account, value);
}

QList<QUrl> IdentitySeeding::deviceAddresses(const QUrl &page)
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

} // namespace vorn
