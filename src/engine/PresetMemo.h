#pragma once

#include "protocol/JSONValue.h"

#include <QMutex>
#include <cstddef>
#include <optional>
#include <unordered_map>

namespace vorn {

struct DefModel;

// The expanded preset nodes of one drawing. A preset placed in a list's row template would
// otherwise be expanded once per row; keyed by the unexpanded node and the notes flag, every
// record row shares one entry and every note row another. Entries are never removed: the memo
// is made with its query context and dies with its drawing. Copies of a context share one memo,
// so hold it by shared pointer.
class PresetMemo
{
public:
    struct Key
    {
        JSONValue node;
        bool notes = false;

        friend bool operator==(const Key &, const Key &) = default;
    };

    // The expansion of node for the notes flag: a stored one, or a fresh one that is then
    // stored. The lock is held only around the lookup and the insertion, never while the
    // node expands, so two callers that miss on one key both expand and the later one's
    // (equal) tree stays.
    JSONValue expand(const JSONValue &node, const DefModel &model, bool notes);

    std::optional<JSONValue> lookup(const Key &key) const;
    void insert(Key key, JSONValue expanded);

private:
    struct KeyHash
    {
        std::size_t operator()(const Key &key) const noexcept
        {
            return key.node.hash() * 2 + (key.notes ? 1 : 0);
        }
    };

    mutable QMutex m_lock;
    std::unordered_map<Key, JSONValue, KeyHash> m_store;
};

} // namespace vorn
