#pragma once

#include "player/OneShot.h"
#include "protocol/CancellationToken.h"
#include "webdeck/StoreProbe.h"

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

class IdentitySeeding;
class PageCookies;
class PlayerModel;

// Keeps the screen page's device cookie "vorn_screen" the server host's own while the page runs,
// and the newest identity that the server gave (DeviceIdentities) in step with it. A cookie counts
// as the device cookie as the server reads the Cookie header: by its name, or, without a name, by
// the pair its value spells ("=vorn_screen=x" goes out as "vorn_screen=x", and a bare
// "vorn_screen" as itself). Before each load, IdentitySeeding makes the store ready. A device
// cookie for a domain that takes in the server's host, which any host under it can set, is never
// the identity: the store's cookie filter keeps other hosts from setting one, and one that gets in
// all the same goes as soon as the store tells of it. Nor is, for an https server, one without
// Secure, which a plain-http answer for the host can set beside the Secure one. Only the host
// itself can set a cookie of the host alone: one at any path is the server's renewal, the newest
// identity, which the page's cookie takes at once and the keychain after it. Once the server has
// left the identity's cookies alone for a while, or a few seconds after it began to change them
// however often it or the page keep doing so, the page's cookie holds the newest identity and is
// the only one: the others go, and when every one was taken away, the newest comes back.
//
// The store tells of its changes in the order they happen, on the main thread, whenever that is
// free: a change the engine made may still be on its way, until a probe (StoreProbe) comes back.
// The engine takes an answer's cookies only once the main thread lets it, so the answer to a
// request of a page that went may still renew the identity after its host is gone: the identity
// cookies of a host that went take such a renewal for a few seconds more.
class IdentityCookies : public QObject
{
    Q_OBJECT

public:
    // How a cookie of the store stands to the identity of the server whose screen page is `page`.
    enum class Standing {
        Unrelated, // not a device cookie, or not one that reaches the host
        HostsOwn, // the host's alone, at any path
        ForItsDomain, // for a domain that takes in the host, which the host's requests carry
        WithoutSecure, // the host's alone, for an https server, but not Secure
    };

    // How long the server must leave the identity's cookies alone before the page's cookie is made
    // the only one again. The engine sets the cookies of one answer one after another, and other
    // work may come between them: measured with Qt 6.4.2, the renewal of an answer came 3 ms after
    // the deletion before it, a probe cookie that the player set as it learnt of the deletion came
    // back before the renewal in 2 of 48 answers, and in 3 of 16 with ten other cookies between the
    // two, and the page's cookie that the player set as it learnt of a renewal was deleted by the
    // deletion after it in the same answer.
    static constexpr std::chrono::seconds settlePatience { 1 };
    // How long a settling lasts at most, however often the identity's cookies keep changing: a
    // page or a server that keeps renewing or deleting them does not keep the page's cookie from
    // being the only one, or the identity away, for longer.
    static constexpr std::chrono::seconds settleAtMost { 3 };

    // The device cookie of the page `page`, kept under the keychain account `account`.
    IdentityCookies(
        PlayerModel &model, PageCookies &cookies, QUrl page, QString account, QObject *parent = nullptr);
    // Whoever waits for the store to be heard out is let go.
    ~IdentityCookies() override;

    // Makes the page's store ready for a load of the page, then says seeded(); a newer call
    // started meanwhile wins.
    void seed();
    // Completes once the store has told of every change it made before the call, and each has been
    // read; also when this object goes first.
    QCoro::Task<void> heardOut();
    // The host goes: this object goes a few seconds later, so that a renewal that the store has
    // yet to tell of becomes the newest identity all the same. It goes with the store `cookies` or
    // the model, if they go first.
    void leave();

    static Standing standing(const QNetworkCookie &cookie, const QUrl &page);
    // The value of the device cookie that `cookie` sends, as the server reads it; none when it
    // sends another cookie. Names are compared exactly, as the server's pairing reads them.
    static std::optional<QByteArray> deviceValue(const QNetworkCookie &cookie);
    // Whether `cookie` is the page's own, with a name, at the path of the screen page `page`.
    static bool isPagesOwn(const QNetworkCookie &cookie, const QUrl &page);

Q_SIGNALS:
    // The store holds the seeded cookie, or there was none to seed: the page may load.
    void seeded();

private:
    // Against what each report of the store is read.
    enum class Phase {
        // The store is made ready for a load, which waits (IdentitySeeding).
        Seeding,
        // The page may load and run; the page's cookie is the identity's only one.
        Up,
        // The server changed the identity's cookies: once it has left them alone for
        // settlePatience, or settleAtMost after the first change, and a probe has come back
        // through the store, the page's cookie is made the only one again.
        Settling,
        // The host has gone: for a few seconds, each renewal the store tells of is still the newest
        // identity, and nothing else is done.
        Leaving,
    };
    // What the probe out is for.
    enum Purpose {
        ForSeeding = 1,
        ForSettling = 2,
        ForWaiting = 4,
    };
    // What the log tells once a load.
    enum Notice {
        StrayTold = 1,
        WithoutSecureTold = 2,
        RestoreTold = 4,
    };

    static QCoro::Task<void> linger(QPointer<IdentityCookies> self, CancellationToken cancel);
    static QCoro::Task<void> awaitQuiet(
        QPointer<IdentityCookies> self, std::chrono::nanoseconds wait, CancellationToken cancel);
    void seedingDone();
    void reported(const QNetworkCookie &cookie);
    void renewed(const QNetworkCookie &cookie);
    void removedFromStore(const QNetworkCookie &cookie);
    void settleSoon();
    void sendProbe(Purpose purpose);
    void probeReported(const QNetworkCookie &cookie);
    void settle();
    bool isPagesOwn(const QNetworkCookie &cookie) const { return isPagesOwn(cookie, m_page); }
    // Whether the page's own cookie holds `value`.
    bool pageHolds(const QString &value) const;
    bool holdsIdentity() const;
    void renew(const QString &value);
    void setPagesCookie(const QString &value);
    // Removes a cookie of the host's own, whose removal the store then tells of as the player's.
    void removeOwn(const QNetworkCookie &cookie);
    bool wasRemovedByPlayer(const QNetworkCookie &cookie);
    void removeTelling(const QNetworkCookie &cookie, Notice notice, const QString &line);

    PlayerModel &m_model;
    PageCookies &m_cookies;
    const QUrl m_page;
    const QString m_account;
    StoreProbe m_probe;
    IdentitySeeding *m_seeding;

    Phase m_phase = Phase::Seeding;
    // The wait for the server to leave the identity alone, and when the settling ends at the latest.
    CancellationSource m_quiet;
    std::chrono::nanoseconds m_settleBy {};
    // What the probe out is for, and who waits for it.
    int m_probeFor = 0;
    QList<OneShot<bool>> m_waiting;
    // Cookies the player took away and the store has yet to tell of, the oldest first.
    QList<QNetworkCookie> m_removing;
    CancellationSource m_lingering;
    int m_told = 0;
};

} // namespace vorn
