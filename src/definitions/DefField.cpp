/*
 * Reads one schema property into a DefField. Title and flags are read first because they apply
 * whatever the type; then the first matching rule sets the type and calls the helper that reads
 * the details belonging to it. Unknown or mistyped input falls back to a plain type instead of
 * failing. The lookups at the end work on the finished field.
 */
#include "definitions/DefField.h"

#include "definitions/Hashing.h"
#include "definitions/TolerantRead.h"

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

// "in_progress" is titled "In progress": underscores become spaces, the first character is
// upper-cased and the rest kept as written.
QString enumTitle(const QString &value)
{
    QString spaced = value;
    spaced.replace(u'_', u' ');
    if (spaced.isEmpty())
        return spaced;
    // A character outside the basic plane takes two UTF-16 units, and upper-casing just the first
    // would leave it unchanged. The empty text has already returned, so front() is valid.
    const qsizetype firstLength = spaced.front().isHighSurrogate() && spaced.size() > 1 ? 2 : 1;
    return spaced.first(firstLength).toUpper() + spaced.sliced(firstLength);
}

std::vector<DefOption> enumOptions(const JSONValue::Array &items)
{
    std::vector<DefOption> options;
    for (const JSONValue &item : items) {
        // Items that are not texts are skipped, so the result can be shorter than the array, or
        // empty.
        if (std::optional<QString> value = item.string())
            options.push_back(
                DefOption { *value, enumTitle(*value), std::nullopt, false, false, std::nullopt });
    }
    return options;
}

std::vector<DefOption> oneOfOptions(const JSONValue::Array &items)
{
    std::vector<DefOption> options;
    for (const JSONValue &item : items) {
        if (std::optional<DefOption> option = DefOption::fromSchema(item))
            options.push_back(*std::move(option));
    }
    return options;
}

void readString(DefField &field, const JSONValue &schema)
{
    const std::optional<QString> format = schema[u"format"_s].string();
    if (format == u"date")
        field.type = DefFieldType::Date;
    else if (format == u"date-time")
        field.type = DefFieldType::Datetime;
    else if (format == u"time")
        field.type = DefFieldType::Time;
    else if (format == u"uri")
        field.type = DefFieldType::Url;
    else {
        // Without a known format the field is free text, and only then are the multiline flag and
        // length limit read. A length that is not a whole number leaves no limit.
        field.type = DefFieldType::Text;
        field.multiline = tolerant::isTrue(schema, u"x-multiline"_s);
        if (std::optional<double> maxLength = schema[u"maxLength"_s].number())
            field.maxLength = tolerant::wholeNumber(*maxLength);
    }
}

void readNumber(DefField &field, const JSONValue &schema, bool integer)
{
    field.integer = integer;
    field.minimum = schema[u"minimum"_s].number();
    field.maximum = schema[u"maximum"_s].number();
    field.unit = schema[u"x-unit"_s].string();
    field.display = schema[u"x-display"_s].string();
    field.currency = schema[u"x-currency"_s].string();
    // The display hint decides the type here: "duration" makes a Duration, while "percent" stays a
    // Number. Limits and unit are kept in both cases.
    field.type = field.display == u"duration" ? DefFieldType::Duration : DefFieldType::Number;
}

// A missing "items" or an unknown "$ref" gives a plain List.
DefFieldType arrayType(const JSONValue &schema)
{
    const std::optional<QString> ref = schema[u"items"_s][u"$ref"_s].string();
    if (ref == u"vorn:checklist-item")
        return DefFieldType::Checklist;
    if (ref == u"vorn:ingredient")
        return DefFieldType::Ingredients;
    return DefFieldType::List;
}

} // namespace

DefField DefField::fromSchema(const QString &key, const JSONValue &schema)
{
    DefField field;
    field.key = key;
    field.title = schema[u"title"_s].string().value_or(key);
    field.hidden = tolerant::isTrue(schema, u"x-hidden"_s);
    field.ask = tolerant::isTrue(schema, u"x-ask"_s);

    // The first rule that applies decides: "$ref", then "enum", then "oneOf", then "type".
    if (std::optional<QString> ref = schema[u"$ref"_s].string()) {
        // A "$ref" other than "vorn:image" is read as a location, and "enum", "oneOf" and "type"
        // beside it are ignored.
        field.type = ref == u"vorn:image" ? DefFieldType::Image : DefFieldType::Location;
        return field;
    }
    // An "enum" that is not an array does not count as a match, so the later rules still get their
    // turn. An empty array does match and gives a Choice with no options.
    if (const JSONValue::Array *items = schema[u"enum"_s].array()) {
        field.type = DefFieldType::Choice;
        field.options = enumOptions(*items);
        return field;
    }
    if (const JSONValue::Array *items = schema[u"oneOf"_s].array()) {
        field.type = DefFieldType::Choice;
        field.options = oneOfOptions(*items);
        return field;
    }
    const std::optional<QString> type = schema[u"type"_s].string();
    if (type == u"string")
        readString(field, schema);
    else if (type == u"number" || type == u"integer")
        readNumber(field, schema, type == u"integer");
    else if (type == u"boolean")
        field.type = DefFieldType::Boolean;
    else if (type == u"array")
        field.type = arrayType(schema);
    else
        field.type = DefFieldType::Text;
    return field;
}

// None means either that the field has no options or that no value matches. With duplicate values
// the earlier option wins, and the caller gets a copy.
std::optional<DefOption> DefField::option(const QString &value) const
{
    if (!options)
        return std::nullopt;
    for (const DefOption &candidate : *options) {
        if (candidate.value == value)
            return candidate;
    }
    return std::nullopt;
}

bool DefField::isNumeric() const
{
    return type == DefFieldType::Number || type == DefFieldType::Duration;
}

// Covers the members that the defaulted equality compares, so equal fields hash alike. The type
// goes in as its raw text.
std::size_t DefField::hash() const
{
    return hashing::values(key, title, rawValue(type), integer, minimum, maximum, unit, display, currency,
        multiline, maxLength, hidden, ask, options);
}

} // namespace vorn
