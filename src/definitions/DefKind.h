#pragma once

#include "definitions/DefField.h"
#include "protocol/JSONValue.h"

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace vorn {

// One kind of record, read from an element of the records' "oneOf".
struct DefKind
{
    // The kind's identifier, the value of a record's "kind".
    QString value;
    QString title;
    std::optional<QString> icon;
    std::vector<DefField> fields;
    std::set<QString> required;

    // None unless the element's "properties"."kind"."const" is a text.
    static std::optional<DefKind> fromSchema(const JSONValue &schema);

    friend bool operator==(const DefKind &, const DefKind &) = default;
};

} // namespace vorn
