// How a board definition becomes its records-type description, and the field objects in it.

#include "definitions/BoardDefinition.h"
#include "definitions/FormOrder.h"

#include <algorithm>

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

// Types without a record kind of their own, such as a time, a URL, a checklist or an image, leave
// the switch by break and become "text". An enumerator missing from the switch would end there
// too, so a new field type needs its own case if it is to keep its kind.
QString recordKindName(DefFieldType type)
{
    switch (type) {
    case DefFieldType::Number:
        return u"number"_s;
    case DefFieldType::Boolean:
        return u"boolean"_s;
    case DefFieldType::Choice:
        return u"choice"_s;
    case DefFieldType::Date:
        return u"date"_s;
    case DefFieldType::Datetime:
        return u"datetime"_s;
    case DefFieldType::Duration:
        return u"duration"_s;
    case DefFieldType::List:
        return u"list"_s;
    case DefFieldType::Location:
        return u"location"_s;
    case DefFieldType::Text:
    case DefFieldType::Time:
    case DefFieldType::Url:
    case DefFieldType::Checklist:
    case DefFieldType::Ingredients:
    case DefFieldType::Image:
        break;
    }
    return u"text"_s;
}

// The "order" texts of the form view; empty when there is no such list.
std::vector<QString> formOrder(const std::optional<JSONValue> &form)
{
    std::vector<QString> order;
    if (!form)
        return order;
    // Entries that are not JSON strings are skipped, and the rest keep their sequence: ["a", 3,
    // "b"] gives a, b.
    if (const JSONValue::Array *items = (*form)[u"order"_s].array()) {
        for (const JSONValue &item : *items) {
            if (std::optional<QString> key = item.string())
                order.push_back(*std::move(key));
        }
    }
    return order;
}

// The visible fields in form order, as field objects; `required` keys get "required": true.
JSONValue fieldObjects(const std::vector<DefField> &fields, const std::vector<QString> &order,
    const std::set<QString> &required = {})
{
    // Hidden fields are dropped before the ordering step, so orderedFields never sees them, even
    // when the form order names their keys.
    std::vector<DefField> visible;
    std::copy_if(fields.begin(), fields.end(), std::back_inserter(visible),
        [](const DefField &field) { return !field.hidden; });
    JSONValue::Array objects;
    for (const DefField &field : orderedFields(visible, order)) {
        JSONValue object = field.recordFieldJSON();
        if (required.contains(field.key)) {
            // The members are copied out, extended and wrapped in a new value, because "required"
            // is not part of what recordFieldJSON writes: it depends on the kind and not on the
            // field alone.
            JSONValue::Object members = *object.object();
            members.insert_or_assign(u"required"_s, JSONValue(true));
            object = JSONValue(std::move(members));
        }
        objects.push_back(std::move(object));
    }
    return JSONValue(std::move(objects));
}

JSONValue recordsObject(const std::optional<DefRecords> &records, const std::vector<QString> &order)
{
    JSONValue::Object object;
    // "fields" is written even without records, as an empty array. The shared fields get no
    // required keys; only the fields of a kind do.
    object.emplace(
        u"fields"_s, records ? fieldObjects(records->shared, order) : JSONValue(JSONValue::Array {}));
    if (!records)
        return JSONValue(std::move(object));
    // Kinds that are present but empty still write an empty "variants" object, which the reader
    // keeps apart from an absent one: the first gives an empty map, the second no map.
    if (records->kinds) {
        JSONValue::Object variants;
        for (const DefKind &kind : *records->kinds) {
            // Two kinds with one value share an entry; the first of them gives it.
            variants.emplace(kind.value,
                JSONValue(JSONValue::Object {
                    { u"label"_s, JSONValue(kind.title) },
                    { u"fields"_s, fieldObjects(kind.fields, order, kind.required) },
                }));
        }
        object.emplace(u"variants"_s, JSONValue(std::move(variants)));
    }
    if (records->media)
        object.emplace(u"media"_s, JSONValue(JSONValue::Array { JSONValue(u"image"_s) }));
    return JSONValue(std::move(object));
}

} // namespace

// Writes key, label and type for every field and the other members only when the field has them.
// An absent member therefore means no value, and no nulls are written.
JSONValue DefField::recordFieldJSON() const
{
    JSONValue::Object object {
        { u"key"_s, JSONValue(key) },
        { u"label"_s, JSONValue(title) },
        { u"type"_s, JSONValue(recordKindName(type)) },
    };
    if (integer)
        object.emplace(u"integer"_s, JSONValue(true));
    if (minimum)
        object.emplace(u"min"_s, JSONValue(*minimum));
    if (maximum)
        object.emplace(u"max"_s, JSONValue(*maximum));
    if (multiline)
        object.emplace(u"multiline"_s, JSONValue(true));
    // A unit wins over the display style, and the two have different JSON shapes: unit "kg" with
    // display "percent" gives {"unit": "kg"}, while "percent" alone gives the plain text
    // "percent". Other display styles write no format. An empty display equals neither text, so it
    // is dereferenced only when it holds one.
    if (unit)
        object.emplace(u"format"_s, JSONValue(JSONValue::Object { { u"unit"_s, JSONValue(*unit) } }));
    else if (display == u"percent" || display == u"stars")
        object.emplace(u"format"_s, JSONValue(*display));
    if (options) {
        JSONValue::Array items;
        for (const DefOption &option : *options) {
            items.push_back(JSONValue(JSONValue::Object {
                { u"value"_s, JSONValue(option.value) },
                { u"label"_s, JSONValue(option.title) },
            }));
        }
        object.emplace(u"options"_s, JSONValue(std::move(items)));
    }
    return JSONValue(std::move(object));
}

// Builds the description as a JSON document, sends it through text and back through
// RecordsType::fromJSON, then sets the variant order by hand. A failure in any of the three steps
// gives no value, and its error text is dropped.
std::optional<RecordsType> BoardDefinition::makeRecordsType() const
{
    // One form order serves the board fields, the shared record fields and the fields of each
    // kind.
    const std::vector<QString> order = formOrder(views.form);
    const JSONValue document(JSONValue::Object {
        { u"id"_s, JSONValue(id) },
        { u"version"_s, JSONValue(double(version)) },
        { u"label"_s, JSONValue(title) },
        { u"noun"_s, JSONValue(noun) },
        { u"icon"_s, JSONValue(u"square.grid.2x2"_s) },
        { u"blurb"_s, JSONValue(QString()) },
        { u"empty"_s, JSONValue(QString()) },
        { u"board_fields"_s, fieldObjects(model.board, order) },
        { u"records"_s, recordsObject(model.records, order) },
    });

    // Through text and the strict reader, so the result is exactly what a reader of the written
    // document would get.
    const Result<QByteArray, QString> text = document.serialize();
    if (!text)
        return std::nullopt;
    const Result<JSONValue, QString> parsed = JSONValue::parse(*text);
    if (!parsed)
        return std::nullopt;
    Result<RecordsType, QString> read = RecordsType::fromJSON(*parsed);
    if (!read)
        return std::nullopt;

    RecordsType type = std::move(read).value();
    // The reader filled this with the variant names in the order of the parsed object. The
    // definition's own sequence of kinds replaces it. This must come after the read, since the
    // order is not part of the document, and it matters for equality and hash: two definitions
    // that differ only in the order of their kinds give unequal types.
    type.records.variantOrder.reset();
    if (model.records && model.records->kinds) {
        type.records.variantOrder.emplace();
        for (const DefKind &kind : *model.records->kinds)
            type.records.variantOrder->push_back(kind.value);
    }
    return type;
}

} // namespace vorn
