/*
 * Guards a table of shared query results with one mutex, held for a single search or store per
 * call.
 */
#include "engine/RowsMemo.h"

namespace vorn {

SharedRows RowsMemo::lookup(const QString &key) const
{
    QMutexLocker locker(&m_lock);
    auto it = m_store.find(key);
    return it == m_store.end() ? nullptr : it->second;
}

void RowsMemo::insert(const QString &key, SharedRows rows)
{
    QMutexLocker locker(&m_lock);
    m_store.insert_or_assign(key, std::move(rows));
}

} // namespace vorn
