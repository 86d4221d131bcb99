/*
 * Reads a field in one of two ways, chosen once by the constructor: a row's own property through
 * DefRow, any other field by a search of the row's values that tries the last known place first.
 */
#include "engine/RowFieldReader.h"

#include <iterator>

namespace vorn {

namespace {

// Stepping through more values than this costs more than searching for the name.
constexpr std::size_t furthestPlace = 8;

} // namespace

RowFieldReader::RowFieldReader(QString field)
    : m_field(std::move(field))
    , m_rowProperty(DefRow::isProperty(m_field))
{
}

const JSONValue *RowFieldReader::read(const DefRow &row)
{
    if (m_rowProperty) {
        m_property = row.value(m_field);
        return m_property ? &*m_property : nullptr;
    }
    const JSONValue *value = find(row.values);
    return value && !value->isNull() ? value : nullptr;
}

std::optional<JSONValue> RowFieldReader::value(const DefRow &row)
{
    const JSONValue *value = read(row);
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<SortKey> RowFieldReader::sortKey(const DefRow &row)
{
    if (m_rowProperty)
        return row.sortKey(m_field);
    const JSONValue *value = find(row.values);
    if (!value || value->isNull())
        return std::nullopt;
    return SortKey::of(*value);
}

const JSONValue *RowFieldReader::find(const JSONValue::Object &values)
{
    // The place is only a guess: this row may hold fewer values or another field there, hence the
    // size check and the name comparison.
    if (m_place && *m_place < values.size()) {
        const auto guess = std::next(values.begin(), std::ptrdiff_t(*m_place));
        if (guess->first == m_field)
            return &guess->second;
    }
    const auto found = values.find(m_field);
    // A row without the field leaves m_place as it was for later rows.
    if (found == values.end())
        return nullptr;
    const auto place = std::size_t(std::distance(values.begin(), found));
    // Place 8 is kept; place 9 clears the guess, so the next row is searched by name.
    m_place = place <= furthestPlace ? std::optional(place) : std::nullopt;
    return &found->second;
}

} // namespace vorn
