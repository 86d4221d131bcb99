#pragma once

#include "protocol/JSONValue.h"

#include <QString>
#include <cmath>
#include <optional>
#include <set>

// Small helpers of the tolerant definition readers: a member of the wrong JSON type is the same
// as a missing one.
namespace vorn::tolerant {

// The member is exactly the JSON value true (a text "true" is not).
inline bool isTrue(const JSONValue &object, const QString &key)
{
    return object[key].boolean().value_or(false);
}

// The number with its fraction dropped, or none when that whole number does not fit a signed
// 64-bit integer (NaN included). Checked before converting: the conversion itself would be
// undefined for such a value.
inline std::optional<qint64> wholeNumber(double number)
{
    const double whole = std::trunc(number);
    // -2^63 is a double exactly; 2^63 is the first double past the range.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return std::nullopt;
    return qint64(whole);
}

// The JSON strings of an array member, other elements skipped; empty when it is no array.
inline std::set<QString> textSet(const JSONValue &value)
{
    std::set<QString> texts;
    if (const JSONValue::Array *items = value.array()) {
        for (const JSONValue &item : *items) {
            if (std::optional<QString> text = item.string())
                texts.insert(*std::move(text));
        }
    }
    return texts;
}

} // namespace vorn::tolerant
