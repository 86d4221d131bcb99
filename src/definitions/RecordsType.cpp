#include "definitions/RecordsType.h"

#include "definitions/Hashing.h"
#include "definitions/StrictJSON.h"

namespace vorn {

using namespace Qt::StringLiterals;

Result<RecordVariant, QString> RecordVariant::fromJSON(const JSONValue &json)
{
    strict::ObjectReader reader(json);
    RecordVariant variant;
    variant.label = reader.text(u"label"_s);
    variant.icon = reader.optionalText(u"icon"_s);
    variant.fields = reader.list<RecordField>(u"fields"_s);
    return reader.finish(std::move(variant));
}

JSONValue RecordVariant::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"label"_s, label);
    writer.set(u"icon"_s, icon);
    writer.set(u"fields"_s, fields);
    return writer.take();
}

std::size_t RecordVariant::hash() const
{
    return hashing::values(label, icon, fields);
}

Result<RecordsSchema, QString> RecordsSchema::fromJSON(const JSONValue &json)
{
    strict::ObjectReader reader(json);
    RecordsSchema schema;
    schema.fields = reader.optionalList<RecordField>(u"fields"_s).value_or(std::vector<RecordField> {});
    // Unlike other optional members, a null "variants" is not the same as an absent one.
    if (const JSONValue *variants = json.find(u"variants"_s)) {
        const JSONValue::Object *entries = variants->object();
        if (!entries) {
            reader.fail(u"\"variants\": expected an object"_s);
        } else {
            // A variant that does not read is left out; the others still count.
            schema.variants.emplace();
            schema.variantOrder.emplace();
            for (const auto &[key, value] : *entries) {
                Result<RecordVariant, QString> variant = RecordVariant::fromJSON(value);
                if (!variant)
                    continue;
                schema.variants->insert_or_assign(key, std::move(variant).value());
                schema.variantOrder->push_back(key);
            }
        }
    }
    schema.media = reader.optionalTextList(u"media"_s);
    return reader.finish(std::move(schema));
}

JSONValue RecordsSchema::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"fields"_s, fields);
    if (variants) {
        JSONValue::Object entries;
        for (const auto &[key, variant] : *variants)
            entries.insert_or_assign(key, variant.toJSON());
        writer.set(u"variants"_s, JSONValue(std::move(entries)));
    }
    writer.set(u"media"_s, media);
    return writer.take();
}

std::size_t RecordsSchema::hash() const
{
    return hashing::values(fields, variants, media, variantOrder);
}

Result<RecordsType, QString> RecordsType::fromJSON(const JSONValue &json)
{
    strict::ObjectReader reader(json);
    RecordsType type;
    type.id = reader.text(u"id"_s);
    type.version = reader.integer(u"version"_s);
    type.minApp = reader.optionalText(u"minApp"_s);
    type.label = reader.text(u"label"_s);
    type.noun = reader.text(u"noun"_s);
    type.icon = reader.text(u"icon"_s);
    type.blurb = reader.text(u"blurb"_s);
    type.empty = reader.text(u"empty"_s);
    type.prompts = reader.optionalTextList(u"prompts"_s);
    type.boardFields = reader.optionalList<RecordField>(u"board_fields"_s);
    type.records = reader.value<RecordsSchema>(u"records"_s);
    type.look = reader.optionalValue<RecordsLook>(u"look"_s);
    return reader.finish(std::move(type));
}

JSONValue RecordsType::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"id"_s, id);
    writer.set(u"version"_s, JSONValue(double(version)));
    writer.set(u"minApp"_s, minApp);
    writer.set(u"label"_s, label);
    writer.set(u"noun"_s, noun);
    writer.set(u"icon"_s, icon);
    writer.set(u"blurb"_s, blurb);
    writer.set(u"empty"_s, empty);
    writer.set(u"prompts"_s, prompts);
    writer.set(u"board_fields"_s, boardFields);
    writer.set(u"records"_s, records.toJSON());
    writer.set(u"look"_s, look);
    return writer.take();
}

std::size_t RecordsType::hash() const
{
    return hashing::values(
        id, version, minApp, label, noun, icon, blurb, empty, prompts, boardFields, records, look);
}

} // namespace vorn
