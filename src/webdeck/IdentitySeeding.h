#pragma once

#include "protocol/CancellationToken.h"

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

class PageCookies;
class PlayerModel;

// Makes a website data store ready for a load of the screen page `page`, whose device cookie is
// kept under the keychain account `account`, then says seeded(). When a page of the account ran in
// this process, the store is heard out first: each renewal it tells of meanwhile is the newest
// identity. Then the seeding reads the newest identity (the keychain's, when the process knows
// none), takes every device cookie that would reach the server out of the store by address, those
// on disk that the store never tells of among them, and the host's own at other paths, and seeds
// the newest at the page's own path. The page loads once the store says it holds the seed, or after
// a few seconds. An answer to a page that went, which the engine takes only once the main thread
// lets it, may renew the identity meanwhile: its value is seeded in place of the older one.
class IdentitySeeding : public QObject
{
    Q_OBJECT

public:
    IdentitySeeding(
        PlayerModel &model, PageCookies &cookies, QUrl page, QString account, QObject *parent = nullptr);

    // Starts a seeding; one under way ends. The store and the keychain may take their time.
    void start();
    // Ends a seeding under way, without a word.
    void stop();
    bool isUnderway() const { return m_step != Step::Idle; }
    // The store has told of every change before the probe that hearOut() asked for.
    void heard();
    // The store told of `cookie`, a device cookie of the host's own, while the seeding is under way.
    void reported(const QNetworkCookie &cookie);

    // Where the device sends its cookie for the screen page `page`: the page, its deck, actions
    // and event stream, and the actions that the page posts at its origin's "/screen/action".
    static QList<QUrl> deviceAddresses(const QUrl &page);

Q_SIGNALS:
    // The store is to be heard out: heard() follows once a probe has come back.
    void hearOut();
    // The store holds the seed, or there was none to seed: the page may load.
    void seeded();

private:
    enum class Step {
        Idle,
        // Waits until the store has told of what it did before.
        HearingOut,
        // The store is cleared and takes the seed.
        Seeding,
    };

    static QCoro::Task<void> seedFor(QPointer<IdentitySeeding> self, quint64 seeding);
    static QCoro::Task<void> guard(QPointer<IdentitySeeding> self, quint64 seeding, CancellationToken cancel);
    void plant(const QNetworkCookie &seed);
    void finish();
    void renew(const QString &value);

    PlayerModel &m_model;
    PageCookies &m_cookies;
    const QUrl m_page;
    const QString m_account;

    Step m_step = Step::Idle;
    quint64 m_seedings = 0;
    // Whether this seeding heard the store out: a page of the account ran in this process.
    bool m_hearing = false;
    // The cookie being seeded; the page loads once the store has it, or the guard runs out.
    std::optional<QNetworkCookie> m_seed;
    CancellationSource m_guard;
};

} // namespace vorn
