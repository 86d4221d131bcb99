#pragma once

#include "engine/DefRow.h"
#include "engine/SortKey.h"

#include <QString>
#include <cstddef>
#include <optional>

namespace vorn {

// Reads one field from row after row, as DefRow::value() and DefRow::sortKey() do. The rows of a
// board mostly hold the same fields, so a row value is looked for first at the place it held in
// the row before, which spares the text comparisons of a search by name.
class RowFieldReader
{
public:
    explicit RowFieldReader(QString field);

    // The value under the field, or null when absent: kept until the next read from this reader.
    const JSONValue *read(const DefRow &row);
    std::optional<JSONValue> value(const DefRow &row);
    std::optional<SortKey> sortKey(const DefRow &row);

private:
    const JSONValue *find(const JSONValue::Object &values);

    QString m_field;
    bool m_rowProperty = false;
    // The field's place among the row values of the row before, when it had one.
    std::optional<std::size_t> m_place;
    // The last value read from one of the row's own properties, which no row stores as such.
    std::optional<JSONValue> m_property;
};

} // namespace vorn
