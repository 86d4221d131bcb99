/*
 * Converts record fields, their options and their display formats to and from JSON, and hashes
 * them. Options and fields pass their `members` list to the shared read, write and hash functions,
 * while a format has its own tolerant reader. The `readMember` and `toJSON` overloads here connect
 * the field type and the format to that shared walk.
 */
#include "definitions/RecordField.h"

#include "definitions/Hashing.h"
#include "definitions/RecordMembers.h"

#include <array>

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

// Read in both directions, by `kindNamed` and `kindName`. A new kind needs a row here and a larger
// array size; without the row it would be written as an empty text and read back as `Text`.
constexpr std::array<std::pair<RecordField::Kind, const char16_t *>, 9> kindNames { {
    { RecordField::Kind::Text, u"text" },
    { RecordField::Kind::Number, u"number" },
    { RecordField::Kind::Boolean, u"boolean" },
    { RecordField::Kind::Choice, u"choice" },
    { RecordField::Kind::Date, u"date" },
    { RecordField::Kind::Datetime, u"datetime" },
    { RecordField::Kind::Duration, u"duration" },
    { RecordField::Kind::Location, u"location" },
    { RecordField::Kind::List, u"list" },
} };

RecordField::Kind kindNamed(const QString &name)
{
    for (const auto &[kind, text] : kindNames) {
        if (name == QStringView(text))
            return kind;
    }
    return RecordField::Kind::Text;
}

} // namespace

QString kindName(RecordField::Kind kind)
{
    for (const auto &[candidate, text] : kindNames) {
        if (candidate == kind)
            return QString::fromUtf16(text);
    }
    return {};
}

RecordFormat RecordFormat::fromJSON(const JSONValue &json)
{
    // A text counts only as one of the three bare names; a unit has to come as an object.
    if (std::optional<QString> text = json.string()) {
        if (text == u"stars")
            return stars();
        if (text == u"percent")
            return percent();
        if (text == u"minutes")
            return minutes();
        return other();
    }
    if (const JSONValue::Object *members = json.object()) {
        // One non-text member spoils the whole object: {"unit": "km"} gives the unit km, but
        // {"unit": "km", "digits": 1} gives `other`. Extra text members are ignored.
        for (const auto &[key, value] : *members) {
            if (!value.isString())
                return other();
        }
        if (std::optional<QString> unit = json[u"unit"_s].string())
            return withUnit(*std::move(unit));
    }
    return other();
}

JSONValue RecordFormat::toJSON() const
{
    switch (format) {
    case Case::Stars:
        return JSONValue(u"stars"_s);
    case Case::Percent:
        return JSONValue(u"percent"_s);
    case Case::Minutes:
        return JSONValue(u"minutes"_s);
    case Case::Unit:
        return JSONValue(JSONValue::Object { { u"unit"_s, JSONValue(unit) } });
    case Case::Other:
        break;
    }
    return JSONValue();
}

std::size_t RecordFormat::hash() const
{
    // The unit is hashed for every case because the defaulted equality compares it for every case
    // too.
    return hashing::values(qint64(format), unit);
}

template <typename Self, typename Visit> void RecordOption::members(Self &self, Visit visit)
{
    visit(u"value"_s, self.value);
    visit(u"label"_s, self.label);
}

Result<RecordOption, QString> RecordOption::fromJSON(const JSONValue &json, const MemberPath &path)
{
    // Before `::` the name `members` can only mean the namespace, not this struct's static
    // function of the same name.
    return members::read<RecordOption>(json, path);
}

JSONValue RecordOption::toJSON() const
{
    return members::write(*this);
}

std::size_t RecordOption::hash() const
{
    return members::hash(*this);
}

// A field's type is written by name; a name this player does not know reads as text.
static void readMember(KeyedReader &in, const QString &key, RecordField::Kind &kind)
{
    // The unknown name itself is not kept: a type of "money" is written back as "text".
    kind = kindNamed(in.text(key));
}

static JSONValue toJSON(RecordField::Kind kind)
{
    return JSONValue(kindName(kind));
}

// A format never fails a field: what it can't name reads as `other`.
static void readMember(KeyedReader &in, const QString &key, std::optional<RecordFormat> &format)
{
    // When the reader hands back no member, `format` keeps its initial empty state.
    if (const JSONValue *json = in.member(key))
        format = RecordFormat::fromJSON(*json);
}

// Reading, writing and hashing all follow this list. A struct member missing here would be lost on
// a round trip, though equality would still compare it.
template <typename Self, typename Visit> void RecordField::members(Self &self, Visit visit)
{
    visit(u"key"_s, self.key);
    visit(u"label"_s, self.label);
    visit(u"type"_s, self.type);
    visit(u"required"_s, self.required);
    visit(u"integer"_s, self.integer);
    visit(u"min"_s, self.min);
    visit(u"max"_s, self.max);
    visit(u"format"_s, self.format);
    visit(u"options"_s, self.options);
    visit(u"multiline"_s, self.multiline);
}

Result<RecordField, QString> RecordField::fromJSON(const JSONValue &json, const MemberPath &path)
{
    return members::read<RecordField>(json, path);
}

JSONValue RecordField::toJSON() const
{
    return members::write(*this);
}

std::size_t RecordField::hash() const
{
    return members::hash(*this);
}

} // namespace vorn
