/*
 * Sorts form fields by a rank, taken from the key's position in the order list or, for unlisted
 * keys, from a number past its end.
 */
#include "definitions/FormOrder.h"

#include <QHash>
#include <algorithm>

namespace vorn {

std::vector<DefField> orderedFields(const std::vector<DefField> &fields, const std::vector<QString> &order)
{
    QHash<QString, std::size_t> listed;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (!listed.contains(order[i]))
            listed.insert(order[i], i); // the first listing of a key counts

    std::vector<std::pair<std::size_t, const DefField *>> ranked;
    ranked.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto it = listed.find(fields[i].key);
        // With order {b, a} and fields a, c, b the ranks are 1, 3 and 0, giving b, a, c.
        ranked.emplace_back(it != listed.end() ? it.value() : order.size() + i, &fields[i]);
    }
    std::stable_sort(
        ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    std::vector<DefField> result;
    result.reserve(ranked.size());
    for (const auto &[rank, field] : ranked)
        result.push_back(*field);
    return result;
}

} // namespace vorn
