#pragma once

#include "definitions/DefField.h"
#include "definitions/DefRecords.h"
#include "protocol/JSONValue.h"

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace vorn {

// What a board keeps: its own fields, its notes' fields and its records, read from the
// definition's "data" member.
struct DefModel
{
    std::vector<DefField> board;
    // None when the definition describes no notes.
    std::optional<std::vector<DefField>> notes;
    // None when the definition describes no records.
    std::optional<DefRecords> records;

    // Reads the "data" object tolerantly.
    static DefModel fromData(const JSONValue &data);
    // The fields of a "properties" member, in code-point order of their NFC keys, leaving out
    // `excluding` and members that are not objects.
    static std::vector<DefField> fields(const JSONValue *properties, const std::set<QString> &excluding = {});

    // The first field with `key` among the board fields, the record fields (of any kind), then
    // the notes fields.
    std::optional<DefField> field(const QString &key) const;

    friend bool operator==(const DefModel &, const DefModel &) = default;
};

} // namespace vorn
