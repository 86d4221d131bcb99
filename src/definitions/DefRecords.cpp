/*
 * Builds the field list for a record definition, narrowed to one kind or merged over all of them.
 * The list is assembled from copies, so callers can change it without touching the definition.
 */
#include "definitions/DefRecords.h"

#include <algorithm>

namespace vorn {

std::vector<DefField> DefRecords::fields(const std::optional<QString> &kind) const
{
    std::vector<DefField> result = shared;
    if (!kinds)
        return result;
    // Nothing is deduplicated on this path: a kind field that reuses a shared key follows the
    // shared one in the result.
    if (kind) {
        if (const std::optional<DefKind> match = this->kind(kind))
            result.insert(result.end(), match->fields.begin(), match->fields.end());
        return result;
    }
    // Without a kind every kind contributes, and the first field to use a key wins.
    for (const DefKind &each : *kinds) {
        for (const DefField &field : each.fields) {
            const bool listed = std::any_of(
                result.begin(), result.end(), [&](const DefField &known) { return known.key == field.key; });
            if (!listed)
                result.push_back(field);
        }
    }
    return result;
}

std::optional<DefKind> DefRecords::kind(const std::optional<QString> &name) const
{
    if (!name || !kinds)
        return std::nullopt;
    for (const DefKind &each : *kinds) {
        if (each.value == *name)
            return each;
    }
    return std::nullopt;
}

} // namespace vorn
