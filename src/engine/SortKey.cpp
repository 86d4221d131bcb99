/*
 * Turns JSON values into keys that sort numbers ahead of texts. A string is normalised, then tried
 * as a date, and only one that gives no date keeps its text. Comparison settles the kind first,
 * then takes numbers by size and texts by scalar value.
 */
#include "engine/SortKey.h"

#include "engine/ValueTexts.h"

#include <algorithm>

namespace vorn {

SortKey::SortKey(const QString &text)
    : m_key(nfc(text))
{
}

SortKey SortKey::of(const JSONValue &value)
{
    switch (value.kind()) {
    case JSONValue::Kind::Number:
        return SortKey(*value.number());
    case JSONValue::Kind::Bool:
        return SortKey(*value.boolean() ? 1.0 : 0.0);
    case JSONValue::Kind::String: {
        // Normalised first, so canonically equal texts always get equal keys.
        const QString text = nfc(*value.string());
        if (auto seconds = dateTextSeconds(text))
            return SortKey(*seconds);
        // Starts as a number and then takes the text directly, because the text constructor would
        // run nfc a second time.
        SortKey key(0.0);
        key.m_key = text;
        return key;
    }
    case JSONValue::Kind::Array:
    case JSONValue::Kind::Object:
    case JSONValue::Kind::Null:
        break;
    }
    // The empty text puts these after every number and before every non-empty text.
    return SortKey(QString());
}

std::partial_ordering operator<=>(const SortKey &a, const SortKey &b)
{
    if (a.isNumber() != b.isNumber())
        return a.isNumber() ? std::partial_ordering::less : std::partial_ordering::greater;
    if (a.isNumber())
        return a.number() <=> b.number();
    return compareScalarValues(a.text(), b.text());
}

std::strong_ordering compareScalarValues(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t *first = a.utf16();
    const char16_t *second = b.utf16();
    const auto [x, y] = std::mismatch(first, first + common, second);
    if (x == first + common)
        return a.size() <=> b.size();
    // Surrogates (D800–DFFF) encode scalars above FFFF, so they must rank above E000–FFFF.
    const auto rank = [](char16_t unit) -> int {
        // E000–FFFF moves down to D800–F7FF and the surrogates up to F800–FFFF: U+1F600, whose
        // first unit is D83D, ranks F83D, above the F7FD of U+FFFD.
        if (unit >= 0xE000)
            return unit - 0x800;
        if (unit >= 0xD800)
            return unit + 0x2000;
        return unit;
    };
    return rank(*x) <=> rank(*y);
}

std::optional<double> dateTextSeconds(const QString &text)
{
    if (text.size() < 10)
        return std::nullopt;
    // Counts code points, while tenthEnd counts UTF-16 units: a surrogate pair is one character of
    // two units, so the cut below never splits it.
    qsizetype characters = 0;
    qsizetype tenthEnd = 0;
    for (qsizetype i = 0; i < text.size() && characters < 10;) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (characters < 4 && !QChar::isNumber(c))
            return std::nullopt;
        i += width;
        ++characters;
        tenthEnd = i;
    }
    if (characters < 10)
        return std::nullopt;

    // "1970-01-02 late" is no ISO date-time, so its first ten characters are read as a day: noon
    // UTC, 129600 seconds.
    std::optional<QDateTime> date = parseISODate(text);
    if (!date)
        date = parseDay(text.left(tenthEnd));
    if (!date)
        return std::nullopt;
    return double(date->toMSecsSinceEpoch()) / 1000.0;
}

} // namespace vorn
