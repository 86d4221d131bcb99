#pragma once

#include "player/OneShot.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

class DeviceCookieStore;

// The newest device identity of each keychain account of the web deck's pages, kept for the
// process on the main thread, and those accounts' one way to the keychain. Pages come and go (a
// reload, a preset change, a page whose process ended) while the keychain takes its time (a save
// waits as long as an unlock prompt is open); the identity the server last gave is here at once.
// - A renewal is known at once. The keychain gets the renewals in the order they came, one save
//   at a time: a value that a newer one replaces before its save starts is never written, so
//   what waits is one value an account.
// - Reading gives the known identity and asks the keychain only when the process knows none; what
//   the keychain gives never replaces a value that became known while it was read. So no read
//   overtakes a save of the same account: while a save waits, the value is known.
// - Forgetting drops the identity and, after the calls made before it, the keychain's item.
class DeviceIdentities : public QObject
{
    Q_OBJECT

public:
    explicit DeviceIdentities(DeviceCookieStore &keychain, QObject *parent = nullptr);
    // Whoever waits for the keychain is let go.
    ~DeviceIdentities() override;

    // The newest identity of `account`; none when neither the process nor the keychain has one.
    QCoro::Task<std::optional<QString>> newest(QString account);
    // Whether the process has read, been given or forgotten the identity of `account`, and so
    // knows it without the keychain.
    bool knows(const QString &account) const { return m_accounts.contains(account); }
    // What the process knows of `account`'s identity: none when it knows none.
    std::optional<QString> known(const QString &account) const;

    // `value` is the newest identity of `account` from now on, unless the account was forgotten.
    void renew(const QString &account, const QString &value);
    // Drops the identity of `account` for good, and then the keychain's item.
    QCoro::Task<void> forget(QString account);

    // The keychain holds the newest identity of every account and has carried out every removal.
    bool isKept() const;
    // Completes once isKept(), or with false when the identities go first.
    QCoro::Task<bool> kept();

private:
    struct Account
    {
        std::optional<QString> newest;
        // What the keychain holds once the calls made so far are done, when that is known.
        bool keychainKnown = false;
        std::optional<QString> keychain;
        bool saving = false;
        // A forgotten account takes no renewal: its page's store may still tell of one on its way.
        bool forgotten = false;
    };

    QCoro::Task<void> save(QString account);
    void tellKept();

    DeviceCookieStore &m_keychain;
    QHash<QString, Account> m_accounts;
    int m_removing = 0;
    QList<OneShot<bool>> m_waiting;
};

} // namespace vorn
