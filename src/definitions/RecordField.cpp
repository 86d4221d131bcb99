#include "definitions/RecordField.h"

#include "definitions/Hashing.h"
#include "definitions/StrictJSON.h"

#include <array>

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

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
    return hashing::values(qint64(format), unit);
}

Result<RecordOption, QString> RecordOption::fromJSON(const JSONValue &json)
{
    Result<strict::TextPair, QString> pair = strict::readTextPair(json, u"value"_s, u"label"_s);
    if (!pair)
        return Result<RecordOption, QString>::failure(pair.error());
    return RecordOption { pair->first, pair->second };
}

JSONValue RecordOption::toJSON() const
{
    return strict::writeTextPair({ value, label }, u"value"_s, u"label"_s);
}

std::size_t RecordOption::hash() const
{
    return hashing::values(value, label);
}

Result<RecordField, QString> RecordField::fromJSON(const JSONValue &json)
{
    strict::ObjectReader reader(json);
    RecordField field;
    field.key = reader.text(u"key"_s);
    field.label = reader.text(u"label"_s);
    field.type = kindNamed(reader.text(u"type"_s));
    field.required = reader.optionalFlag(u"required"_s);
    field.integer = reader.optionalFlag(u"integer"_s);
    field.min = reader.optionalNumber(u"min"_s);
    field.max = reader.optionalNumber(u"max"_s);
    if (const JSONValue *format = reader.member(u"format"_s))
        field.format = RecordFormat::fromJSON(*format);
    field.options = reader.optionalList<RecordOption>(u"options"_s);
    field.multiline = reader.optionalFlag(u"multiline"_s);
    return reader.finish(std::move(field));
}

JSONValue RecordField::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"key"_s, key);
    writer.set(u"label"_s, label);
    writer.set(u"type"_s, kindName(type));
    writer.set(u"required"_s, required);
    writer.set(u"integer"_s, integer);
    writer.set(u"min"_s, min);
    writer.set(u"max"_s, max);
    writer.set(u"format"_s, format);
    writer.set(u"options"_s, options);
    writer.set(u"multiline"_s, multiline);
    return writer.take();
}

std::size_t RecordField::hash() const
{
    return hashing::values(
        key, label, kindName(type), required, integer, min, max, format, options, multiline);
}

} // namespace vorn
