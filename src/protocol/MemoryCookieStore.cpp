#include "protocol/MemoryCookieStore.h"

namespace vorn {

std::optional<QString> MemoryCookieStore::load(const QString &account)
{
    const auto found = m_cookies.constFind(account);
    if (found == m_cookies.constEnd())
        return std::nullopt;
    return *found;
}

void MemoryCookieStore::save(const QString &account, const QString &cookie)
{
    m_cookies.insert(account, cookie);
}

void MemoryCookieStore::remove(const QString &account)
{
    m_cookies.remove(account);
}

} // namespace vorn
