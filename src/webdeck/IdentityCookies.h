#pragma once

#include "protocol/CancellationToken.h"

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

class PageCookies;
class PlayerModel;

// Keeps the screen page's device cookie "vorn_screen" the server host's own, in step with the
// keychain. A cookie counts as the device cookie as the server reads the Cookie header: by its
// name, or, without a name, by the pair its value spells ("=vorn_screen=x" goes out as
// "vorn_screen=x", and a bare "vorn_screen" as itself). Before each load it takes every device
// cookie that would reach the server out of the page's store, those on disk that the store never
// tells of among them, and seeds the newest identity at the page's own path. A device cookie for a
// domain that takes in the server's host, which any host under it can set, is never the identity:
// the store's cookie filter keeps other hosts from setting one, and one that gets in all the same
// goes as soon as the store tells of it. Nor is, for an https server, one without Secure, which a
// plain-http answer for the host can set beside the Secure one. Only the host itself can set a
// cookie of the host alone: one at any path is the server's renewal, the newest identity, which
// becomes the page's one cookie and goes back into the keychain. When the page's one cookie goes
// while the page is up, and the server set none in its place, the newest identity comes back at
// once.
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

    // The device cookie of the page `page`, kept under the keychain account `account`.
    IdentityCookies(
        PlayerModel &model, PageCookies &cookies, QUrl page, QString account, QObject *parent = nullptr);

    // Makes the page's store ready for a load of the page, then says seeded(). The keychain may
    // take its time; a newer call started meanwhile wins.
    void seed();
    // Copies the host's own device cookie into the keychain when it is new.
    void copyBack();

    static Standing standing(const QNetworkCookie &cookie, const QUrl &page);
    // The value of the device cookie that `cookie` sends, as the server reads it; none when it
    // sends another cookie. Names are compared exactly, as the server's pairing reads them.
    static std::optional<QByteArray> deviceValue(const QNetworkCookie &cookie);
    // Where the device sends its cookie for the screen page `page`: the page, its deck, actions
    // and event stream, and the actions that the page posts at its origin's "/screen/action".
    static QList<QUrl> deviceAddresses(const QUrl &page);
    // The value of the first of the host's own device cookies, in the order given; none when there
    // is none or its value is empty.
    static std::optional<QString> identity(const QList<QNetworkCookie> &cookies, const QUrl &page);

Q_SIGNALS:
    // The store holds the seeded cookie, or there was none to seed: the page may load.
    void seeded();

private:
    // Against what each report of the store is read.
    enum class Phase {
        // The store is made ready for a load, which waits: nothing the store tells is a renewal.
        Seeding,
        // The page may load and run, and the server renew its cookie.
        Up,
        // The page's cookie went with nothing in its place yet: the probe tells whether the server
        // set one in the same breath.
        CheckingLoss,
    };
    // What the log tells once a load.
    enum Notice {
        StrayTold = 1,
        WithoutSecureTold = 2,
        RestoreTold = 4,
    };

    static QCoro::Task<void> seedFor(QPointer<IdentityCookies> self, quint64 seeding);
    static QCoro::Task<void> keep(QPointer<PlayerModel> model, QString value, QString account);
    static QCoro::Task<void> guard(QPointer<IdentityCookies> self, quint64 seeding, CancellationToken cancel);
    void finishSeeding();
    void reported(const QNetworkCookie &cookie);
    void renewed(const QNetworkCookie &cookie);
    void removedFromStore(const QNetworkCookie &cookie);
    void probeReported(const QNetworkCookie &cookie);
    bool isProbe(const QNetworkCookie &cookie) const;
    bool isPagesOwn(const QNetworkCookie &cookie) const;
    bool holdsIdentity() const;
    void removeTelling(const QNetworkCookie &cookie, Notice notice, const QString &line);

    PlayerModel &m_model;
    PageCookies &m_cookies;
    const QUrl m_page;
    const QString m_host;
    const QString m_account;

    Phase m_phase = Phase::Seeding;
    quint64 m_seedings = 0;
    // The cookie being seeded; the page loads once the store has it, or the guard runs out.
    std::optional<QNetworkCookie> m_seeding;
    CancellationSource m_guard;
    // The newest identity: the one seeded, then each the store tells of. The keychain's copy of a
    // renewal may still be on its way.
    std::optional<QString> m_newest;
    // The value of the probe of the loss check in progress, which no one else knows.
    QByteArray m_probe;
    int m_told = 0;
};

} // namespace vorn
