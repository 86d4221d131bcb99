#pragma once

#include <QHash>
#include <QString>
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <vector>

namespace vorn {

// Values kept by a text key within a budget of bytes, shared by the threads of the process. An
// insertion that would pass the budget first drops the values used least recently; a value whose
// bytes alone pass it is not kept. The bytes of a value are its owner's estimate, which may change
// while it is kept; the key, which holds a whole text, and the entry around it are counted here.
// A value that its own weighing drops lives on until the cache's next find or insertion: it is
// weighed again from the middle of a call on it, which must return on a value still there.
template <typename Value> class RecentlyUsedCache
{
public:
    // What an entry costs besides its key's characters and its value's own bytes: the list node,
    // the hash slot and the key's string header (measured: 133 to 141 bytes an entry of a double,
    // with keys of 20 to 200 characters).
    static constexpr std::size_t entryBytes = 140;

    explicit RecentlyUsedCache(std::size_t budget)
        : m_budget(budget)
    {
    }

    // The value kept for `key`, which becomes the one used most recently.
    std::optional<Value> find(const QString &key)
    {
        std::vector<Value> letGo;
        std::lock_guard guard(m_lock);
        letGo.swap(m_letGo);
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd())
            return std::nullopt;
        m_entries.splice(m_entries.begin(), m_entries, found.value());
        return m_entries.front().value;
    }

    // Keeps `value` for `key` as the one used most recently, in place of any value kept for it.
    void insert(const QString &key, Value value, std::size_t valueBytes)
    {
        const std::size_t bytes = entryBytes + std::size_t(key.size()) * sizeof(QChar) + valueBytes;
        std::vector<Value> letGo;
        std::lock_guard guard(m_lock);
        letGo.swap(m_letGo);
        if (const auto found = m_index.constFind(key); found != m_index.constEnd())
            drop(found.value());
        if (bytes > m_budget)
            return;
        while (m_bytes + bytes > m_budget)
            drop(std::prev(m_entries.end()));
        m_entries.push_front({ key, std::move(value), bytes });
        m_index.insert(key, m_entries.begin());
        m_bytes += bytes;
    }

    // Counts `valueBytes` for the value kept for `key`, if that is still `value`, and drops the
    // values used least recently until the rest are within the budget again; one whose bytes alone
    // now pass it is dropped at once. Its place among the others stays. When `value` itself is
    // dropped, the cache holds it until its next find or insertion.
    void reweigh(const QString &key, const Value &value, std::size_t valueBytes)
    {
        const std::size_t bytes = entryBytes + std::size_t(key.size()) * sizeof(QChar) + valueBytes;
        std::lock_guard guard(m_lock);
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd() || !(found.value()->value == value))
            return;
        const Place entry = found.value();
        m_bytes = m_bytes - entry->bytes + bytes;
        entry->bytes = bytes;
        if (bytes > m_budget) {
            m_letGo.push_back(entry->value);
            return drop(entry);
        }
        while (m_bytes > m_budget) {
            const Place last = std::prev(m_entries.end());
            if (last == entry)
                m_letGo.push_back(entry->value);
            drop(last);
        }
    }

    std::size_t bytes() const
    {
        std::lock_guard guard(m_lock);
        return m_bytes;
    }

    std::size_t size() const
    {
        std::lock_guard guard(m_lock);
        return m_entries.size();
    }

private:
    struct Entry
    {
        QString key;
        Value value;
        std::size_t bytes;
    };
    using Place = typename std::list<Entry>::iterator;

    void drop(Place entry)
    {
        m_bytes -= entry->bytes;
        m_index.remove(entry->key);
        m_entries.erase(entry);
    }

    const std::size_t m_budget;
    mutable std::mutex m_lock;
    std::list<Entry> m_entries; // the one used most recently first
    QHash<QString, Place> m_index;
    std::size_t m_bytes = 0;
    // Dropped by their own weighing, and freed at the next find or insertion.
    std::vector<Value> m_letGo;
};

} // namespace vorn
