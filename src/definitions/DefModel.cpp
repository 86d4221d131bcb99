/*
 * Builds the field model from a definition's "data" object. Board, notes and records are read
 * independently, and their "properties" go through fields(), which DefKind also uses, so field
 * lists share one ordering rule. field() then searches the finished model by key.
 */
#include "definitions/DefModel.h"

#include "definitions/TolerantRead.h"

#include <QList>
#include <algorithm>

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

DefRecords readRecords(const JSONValue &records)
{
    DefRecords result;
    if (const JSONValue::Array *branches = records[u"oneOf"_s].array()) {
        std::vector<DefKind> kinds;
        for (const JSONValue &branch : *branches) {
            if (std::optional<DefKind> kind = DefKind::fromSchema(branch))
                kinds.push_back(*std::move(kind));
        }
        // When no branch yields a valid kind, kinds keeps its default, just as if "oneOf" were
        // missing.
        if (!kinds.empty())
            result.kinds = std::move(kinds);
    }
    // "kind" tells the kinds apart and is not listed as a field of its own.
    result.shared = DefModel::fields(records.find(u"properties"_s), { u"kind"_s });
    result.required = tolerant::textSet(records[u"required"_s]);
    if (const JSONValue::Array *media = records[u"x-media"_s].array())
        result.media = std::find(media->begin(), media->end(), JSONValue(u"image"_s)) != media->end();
    return result;
}

} // namespace

DefModel DefModel::fromData(const JSONValue &data)
{
    DefModel model;
    const JSONValue &board = data[u"board"_s];
    if (board.isObject())
        model.board = fields(board.find(u"properties"_s));
    const JSONValue &notes = data[u"notes"_s];
    // An object without "properties" still sets notes, to an empty list, which differs from a
    // definition that describes no notes.
    if (notes.isObject())
        model.notes = fields(notes.find(u"properties"_s));
    const JSONValue &records = data[u"records"_s];
    if (records.isObject())
        model.records = readRecords(records);
    return model;
}

std::vector<DefField> DefModel::fields(const JSONValue *properties, const std::set<QString> &excluding)
{
    const JSONValue::Object *members = properties ? properties->object() : nullptr;
    if (!members)
        return {};

    // Keys sort by the code points of their composed form, so the order does not depend on how
    // the document spelled or ordered them.
    struct Entry
    {
        // Comparing QStrings would go by UTF-16 units, where U+1F600 (stored as D83D DE00) comes
        // before U+FF01; by code point it comes after. The two pointers refer into `properties`
        // and are used only during this call.
        std::u32string sortKey;
        const QString *key;
        const JSONValue *schema;
    };
    std::vector<Entry> entries;
    for (const auto &[key, schema] : *members) {
        if (excluding.contains(key) || !schema.isObject())
            continue;
        const QList<uint> codePoints = nfc(key).toUcs4();
        entries.push_back({ std::u32string(codePoints.begin(), codePoints.end()), &key, &schema });
    }
    // Stable, so keys that differ in spelling but share a composed form keep the order in which
    // the object lists them.
    std::stable_sort(
        entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.sortKey < b.sortKey; });

    std::vector<DefField> result;
    result.reserve(entries.size());
    // The field gets the key as the document spells it; the composed form serves only for sorting.
    for (const Entry &entry : entries)
        result.push_back(DefField::fromSchema(*entry.key, *entry.schema));
    return result;
}

// The key must match exactly as stored, without composing it first. A board field hides a record
// or notes field of the same key.
std::optional<DefField> DefModel::field(const QString &key) const
{
    const auto find = [&](const std::vector<DefField> &list) -> std::optional<DefField> {
        const auto it
            = std::find_if(list.begin(), list.end(), [&](const DefField &f) { return f.key == key; });
        return it == list.end() ? std::nullopt : std::optional<DefField>(*it);
    };
    if (std::optional<DefField> found = find(board))
        return found;
    if (records) {
        if (std::optional<DefField> found = find(records->fields(std::nullopt)))
            return found;
    }
    if (notes)
        return find(*notes);
    return std::nullopt;
}

} // namespace vorn
