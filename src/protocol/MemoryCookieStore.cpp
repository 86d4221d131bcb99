/*
 * Holds cookies by account in memory, with coroutine methods that delegate to synchronous ones and
 * await nothing themselves.
 */
#include "protocol/MemoryCookieStore.h"

namespace vorn {

QCoro::Task<std::optional<QString>> MemoryCookieStore::load(QString account)
{
    co_return loadNow(account);
}

QCoro::Task<void> MemoryCookieStore::save(QString account, QString cookie)
{
    saveNow(account, cookie);
    co_return;
}

QCoro::Task<void> MemoryCookieStore::remove(QString account)
{
    removeNow(account);
    co_return;
}

std::optional<QString> MemoryCookieStore::loadNow(const QString &account) const
{
    // A stored empty cookie is still found, so it differs from an absent account.
    const auto found = m_cookies.constFind(account);
    if (found == m_cookies.constEnd())
        return std::nullopt;
    return *found;
}

void MemoryCookieStore::saveNow(const QString &account, const QString &cookie)
{
    // Replaces any cookie the account already has.
    m_cookies.insert(account, cookie);
}

void MemoryCookieStore::removeNow(const QString &account)
{
    m_cookies.remove(account);
}

} // namespace vorn
