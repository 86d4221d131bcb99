#pragma once

#include "definitions/DefField.h"
#include "definitions/DefKind.h"

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace vorn {

// The record part of a board's field model.
struct DefRecords
{
    // Fields common to all records.
    std::vector<DefField> shared;
    // Keys a record must have ("kind" included when listed).
    std::set<QString> required;
    // None when the definition declares no kinds; never an empty list.
    std::optional<std::vector<DefKind>> kinds;
    // Records carry images.
    bool media = false;

    // With a kind: the shared fields, then all of that kind's fields (shared alone when no kind
    // matches). Without: the shared fields, then every kind's fields whose key is not listed yet.
    std::vector<DefField> fields(const std::optional<QString> &kind) const;
    // The first kind whose value equals `name`.
    std::optional<DefKind> kind(const std::optional<QString> &name) const;

    friend bool operator==(const DefRecords &, const DefRecords &) = default;
};

} // namespace vorn
