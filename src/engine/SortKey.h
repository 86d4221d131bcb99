#pragma once

#include "protocol/JSONValue.h"

#include <QString>
#include <compare>
#include <variant>

namespace vorn {

// How a value takes part in sorting, range filters and comparisons: numbers (booleans as 1 and
// 0, date texts as seconds since 1970) before texts, texts in the order of their Unicode scalar
// values after canonical normalisation.
class SortKey
{
public:
    explicit SortKey(double number)
        : m_key(number)
    {
    }
    // The text is normalised here, once, rather than on every comparison.
    explicit SortKey(const QString &text);

    // A number as itself, a boolean as 1 or 0, an array, object or null as the empty text, a
    // date text (10 or more characters, the first four numerals) as its seconds since 1970,
    // and any other text as itself.
    static SortKey of(const JSONValue &value);

    bool isNumber() const { return std::holds_alternative<double>(m_key); }
    double number() const { return std::get<double>(m_key); }
    const QString &text() const { return std::get<QString>(m_key); }

    // Every number before every text; a not-a-number compares unordered with numbers.
    friend std::partial_ordering operator<=>(const SortKey &a, const SortKey &b);
    friend bool operator==(const SortKey &a, const SortKey &b) { return (a <=> b) == 0; }

private:
    std::variant<double, QString> m_key;
};

// Compares by Unicode scalar value rather than by UTF-16 unit, which differ for characters
// beyond the Basic Multilingual Plane.
std::strong_ordering compareScalarValues(QStringView a, QStringView b);

// The seconds since 1970 of a text that reads as a date: an ISO-8601 date-time, else a day at
// noon UTC read from its first 10 characters. Only texts of 10 or more characters whose first
// four characters are numerals are tried. Takes the shared ISO formatter lock around the read.
std::optional<double> dateTextSeconds(const QString &text);

} // namespace vorn
