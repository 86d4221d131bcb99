// DefFormat::valueText: the display text of a stored value, by the type of its field.

#include "definitions/DefField.h"
#include "engine/DefFormat.h"
#include "engine/ValueTexts.h"

namespace vorn {

namespace {

QString yesNo(bool flag)
{
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

// A whole decimal number with an optional sign, nothing else; none when it does not fit.
std::optional<qint64> readWhole(QStringView piece)
{
    bool ok = false;
    QStringView digits = piece;
    // The sign is skipped for the digit check alone; the conversion below reads it from the whole
    // piece.
    if (!digits.isEmpty() && (digits[0] == u'+' || digits[0] == u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qint64 value = piece.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// "14:30:00" as "2:30 PM"; the text itself without an hour and a minute.
QString timeText(const QString &text)
{
    std::vector<qint64> numbers;
    for (QStringView piece : QStringView(text).split(u':', Qt::SkipEmptyParts)) {
        if (auto number = readWhole(piece))
            numbers.push_back(*number);
    }
    // Pieces that are not whole numbers were dropped above, so "14:30:00Z" still yields 14 and 30.
    // Seconds are read but not shown.
    if (numbers.size() < 2)
        return text;
    const qint64 hour = numbers[0];
    const qint64 minute = numbers[1];
    // Widened so that an hour near the 64-bit limit cannot overflow.
    const auto twelveHour = qint64((__int128(hour) + 11) % 12 + 1);
    // The hour 14 becomes (14 + 11) % 12 + 1 = 2, while 0 and 12 both become 12. The minute is
    // padded, so "9:5" reads "9:05 AM".
    return QString::number(twelveHour) + u':' + QString::asprintf("%02lld", static_cast<long long>(minute))
        + (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

// A plain string is an open item, and an object counts when it has an "item" key; other entries
// are ignored. A string and one done object give "1 of 2". With nothing to count there is no text,
// not "0 of 0".
std::optional<QString> checklistText(const JSONValue::Array &items)
{
    qint64 total = 0;
    qint64 done = 0;
    for (const JSONValue &item : items) {
        if (item.isString()) {
            ++total;
        } else if (item.isObject() && item.find(QStringLiteral("item"))) {
            ++total;
            if (item[QStringLiteral("done")].boolean() == true)
                ++done;
        }
    }
    if (total == 0)
        return std::nullopt;
    return QString::number(done) + u" of " + QString::number(total);
}

// Counts entries by the same test as checklistText; the wording of a single ingredient is left to
// DefFormat::ingredientText.
std::optional<QString> ingredientsText(const JSONValue::Array &items)
{
    qint64 total = 0;
    for (const JSONValue &item : items) {
        if (item.isString() || (item.isObject() && item.find(QStringLiteral("item"))))
            ++total;
    }
    if (total == 0)
        return std::nullopt;
    return QString::number(total)
        + (total == 1 ? QStringLiteral(" ingredient") : QStringLiteral(" ingredients"));
}

// Entries that are not strings are skipped, so ["a", 3, "b"] reads "a, b".
std::optional<QString> listText(const JSONValue::Array &items)
{
    QStringList texts;
    for (const JSONValue &item : items) {
        if (auto text = item.string())
            texts.append(*text);
    }
    if (texts.isEmpty())
        return std::nullopt;
    return texts.join(u", ");
}

// A non-empty name wins over the coordinates, which are used when both are present; one alone
// gives no text.
std::optional<QString> locationText(const JSONValue &location)
{
    if (auto name = location[QStringLiteral("name")].string(); name && !name->isEmpty())
        return *name;
    const auto lat = location[QStringLiteral("lat")].number();
    const auto lon = location[QStringLiteral("lon")].number();
    if (lat && lon)
        return formatNumber(*lat) + u", " + formatNumber(*lon);
    return std::nullopt;
}

QString withCapitalFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The first character may be a surrogate pair; upper-case it as a whole.
    const qsizetype firstLength = text[0].isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(firstLength).toUpper() + text.mid(firstLength);
}

} // namespace

// None means there is nothing to display. A value whose JSON type does not suit the field gives
// none, while text that cannot be read as a date, datetime or time is shown as stored.
std::optional<QString> DefFormat::valueText(
    const std::optional<JSONValue> &value, const DefField *field, const JSONValue::Object &rowValues) const
{
    // A null QString equals an empty one, so "" stops here as well. A number or a list has no
    // string and passes on.
    if (!value || value->isNull() || value->string() == QString())
        return std::nullopt;
    const JSONValue &v = *value;

    // Without a field the JSON type alone decides; lists and objects have no text here.
    if (!field) {
        if (auto flag = v.boolean())
            return yesNo(*flag);
        if (auto number = v.number())
            return numberText(nullptr, std::nullopt, *number);
        return v.string();
    }

    switch (field->type) {
    case DefFieldType::Number:
        // Text stored in a number field is shown as written, without unit or currency.
        if (auto text = v.string())
            return *text;
        if (auto number = v.number()) {
            std::optional<QString> override;
            if (field->display == u"money" && field->currency) {
                // The currency is tried as the key of another value in the row: with
                // "currency_code" and a row holding "EUR" there, the override is EUR. If the row
                // has no such text, the override stays none and numberText chooses the code.
                if (auto it = rowValues.find(*field->currency); it != rowValues.end())
                    override = it->second.string();
            }
            return numberText(field, override, *number);
        }
        return std::nullopt;
    case DefFieldType::Boolean:
        if (auto flag = v.boolean())
            return yesNo(*flag);
        return std::nullopt;
    case DefFieldType::Choice: {
        auto text = v.string();
        if (!text)
            return std::nullopt;
        if (auto option = field->option(*text))
            return option->title;
        // A stored choice that is not among the declared options still shows, with its first
        // letter raised.
        return withCapitalFirst(*text);
    }
    case DefFieldType::Date: {
        auto text = v.string();
        if (!text)
            return std::nullopt;
        // A stored day belongs to no zone. It is written in UTC, because the drawing's zone could
        // move it to a neighbouring day.
        if (auto day = parseDay(*text))
            return texts().dateText(u"yMMMd", *day, QTimeZone::utc());
        return *text;
    }
    case DefFieldType::Datetime: {
        auto text = v.string();
        if (!text)
            return std::nullopt;
        const std::optional<QDateTime> date = parseISODate(*text);
        if (!date)
            return *text;
        // Day, year and time are all taken in timeZone, so they agree near midnight and at the
        // turn of the year. The result reads like "Mar 5, 2024 · 3:04 PM".
        return dayLabel(*date) + u", " + QString::number(calendar.year(*date)) + u" · " + timeLabel(*date);
    }
    case DefFieldType::Time:
        if (auto text = v.string())
            return timeText(*text);
        return std::nullopt;
    case DefFieldType::Duration:
        if (auto number = v.number())
            return formatDuration(durationSeconds(field, *number));
        return std::nullopt;
    case DefFieldType::List:
        if (auto items = v.array())
            return listText(*items);
        return std::nullopt;
    case DefFieldType::Checklist:
        if (auto items = v.array())
            return checklistText(*items);
        return std::nullopt;
    case DefFieldType::Ingredients:
        if (auto items = v.array())
            return ingredientsText(*items);
        return std::nullopt;
    case DefFieldType::Location:
        if (v.isObject())
            return locationText(v);
        return std::nullopt;
    case DefFieldType::Text:
    case DefFieldType::Url:
    case DefFieldType::Image:
        // A number in a text field is written plainly; the field's display and unit are not
        // consulted.
        if (auto number = v.number())
            return formatNumber(*number);
        return v.string();
    }
    return std::nullopt;
}

} // namespace vorn
