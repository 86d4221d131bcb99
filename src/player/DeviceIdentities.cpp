/*
 * Keeps a table of accounts in memory and brings the keychain in line with it through coroutines.
 * Reads answer from the table and load from the keychain only when an account has no entry.
 * Renewals and removals change the table before the keychain call starts, and each one that
 * finishes checks whether the waiters of kept() can go. Since the object may be destroyed during a
 * wait, members are used afterwards only once a guard has been checked.
 */
#include "player/DeviceIdentities.h"

#include "protocol/DeviceCookieStore.h"

#include <QPointer>

namespace vorn {

DeviceIdentities::DeviceIdentities(DeviceCookieStore &keychain, QObject *parent)
    : QObject(parent)
    , m_keychain(keychain)
{
}

DeviceIdentities::~DeviceIdentities()
{
    for (const OneShot<bool> &waiting : std::exchange(m_waiting, {}))
        waiting.resume(false);
}

QCoro::Task<std::optional<QString>> DeviceIdentities::newest(QString account)
{
    if (const auto found = m_accounts.constFind(account); found != m_accounts.cend())
        co_return found->newest;
    QPointer<DeviceIdentities> self(this);
    const std::optional<QString> stored = co_await m_keychain.load(account);
    if (!self)
        co_return stored;
    // A renewal or a forgetting while the keychain was read is newer than what it gave.
    if (const auto found = m_accounts.constFind(account); found != m_accounts.cend())
        co_return found->newest;
    // An entry is made even when the keychain had nothing, so the next call answers none without
    // asking again.
    Account &read = m_accounts[account];
    read.newest = stored;
    read.keychainKnown = true;
    read.keychain = stored;
    co_return stored;
}

std::optional<QString> DeviceIdentities::known(const QString &account) const
{
    const auto found = m_accounts.constFind(account);
    return found == m_accounts.cend() ? std::nullopt : found->newest;
}

void DeviceIdentities::renew(const QString &account, const QString &value)
{
    Account &entry = m_accounts[account];
    if (entry.forgotten)
        return;
    entry.newest = value;
    if (!entry.saving)
        save(account);
}

QCoro::Task<void> DeviceIdentities::save(QString account)
{
    QPointer<DeviceIdentities> self(this);
    m_accounts[account].saving = true;
    while (true) {
        // The entry is looked up anew on each pass, because inserting another account during a
        // wait can move the hash's entries.
        Account &entry = self->m_accounts[account];
        // With "A" being written, renewals to "B" and then "C" only change `newest`; the next pass
        // writes "C", and the one after finds both equal and stops. A forgotten account has no
        // `newest` and stops too.
        if (!entry.newest || (entry.keychainKnown && entry.keychain == entry.newest)) {
            entry.saving = false;
            break;
        }
        const QString value = *entry.newest;
        co_await m_keychain.save(account, value);
        if (!self)
            co_return;
        Account &saved = self->m_accounts[account];
        if (!saved.forgotten) {
            saved.keychainKnown = true;
            saved.keychain = value;
        }
    }
    self->tellKept();
}

QCoro::Task<void> DeviceIdentities::forget(QString account)
{
    Account &entry = m_accounts[account];
    entry.newest.reset();
    // The removal comes after a save still at work, which it undoes.
    entry.keychainKnown = true;
    entry.keychain.reset();
    entry.forgotten = true;
    ++m_removing;
    QPointer<DeviceIdentities> self(this);
    co_await m_keychain.remove(account);
    if (!self)
        co_return;
    --m_removing;
    tellKept();
}

bool DeviceIdentities::isKept() const
{
    // A forgotten account has no `newest` to compare, so a removal under way shows only in this
    // count.
    if (m_removing > 0)
        return false;
    return std::none_of(m_accounts.cbegin(), m_accounts.cend(), [](const Account &entry) {
        return entry.saving || (entry.newest && entry.keychain != entry.newest);
    });
}

QCoro::Task<bool> DeviceIdentities::kept()
{
    if (isKept())
        co_return true;
    OneShot<bool> done;
    m_waiting.append(done);
    co_return co_await done;
}

void DeviceIdentities::tellKept()
{
    if (!isKept())
        return;
    for (const OneShot<bool> &waiting : std::exchange(m_waiting, {}))
        waiting.resume(true);
}

} // namespace vorn
