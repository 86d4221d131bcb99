/*
 * Answers repeated preset expansions from a table and calls DefPresets only on a miss.
 */
#include "engine/PresetMemo.h"

#include "engine/DefPresets.h"

namespace vorn {

JSONValue PresetMemo::expand(const JSONValue &node, const DefModel &model, bool notes)
{
    // The model is not part of the key, so one memo must serve a single model; another would get
    // the first one's trees.
    Key key { node, notes };
    if (auto stored = lookup(key))
        return *stored;
    JSONValue expanded = DefPresets::expand(node, model, notes);
    insert(std::move(key), expanded);
    return expanded;
}

std::optional<JSONValue> PresetMemo::lookup(const Key &key) const
{
    QMutexLocker locker(&m_lock);
    auto it = m_store.find(key);
    if (it == m_store.end())
        return std::nullopt;
    return it->second;
}

void PresetMemo::insert(Key key, JSONValue expanded)
{
    QMutexLocker locker(&m_lock);
    m_store.insert_or_assign(std::move(key), std::move(expanded));
}

} // namespace vorn
