#pragma once

#include "engine/DefRow.h"
#include "engine/TextHash.h"

#include <QMutex>
#include <QString>
#include <unordered_map>

namespace vorn {

// The query results of one drawing, by memo key. Several views ask for the same query (a list
// and its count, a chart and its legend); each distinct query runs once per drawing. Entries
// are never removed: the memo is made with its query context and dies with its drawing. Copies
// of a context share one memo, so hold it by shared pointer.
class RowsMemo
{
public:
    // The stored rows, or null on a miss.
    SharedRows lookup(const QString &key) const;
    // Stores rows under key, replacing rows another caller stored meanwhile.
    void insert(const QString &key, SharedRows rows);

private:
    mutable QMutex m_lock;
    std::unordered_map<QString, SharedRows, TextHash> m_store;
};

} // namespace vorn
