/*
 * Expands a "preset" node into a tree of view nodes held as JSON, and builds a default card when
 * given just a model. The names "board" and "detail" are laid out from the model, and other names
 * are card styles. For a card, the "with" object is read into Roles, small builders turn each role
 * into a list of nodes, and a layout joins those lists, so a missing role adds nothing.
 * automaticCard fills Roles from the model's visible fields and uses the same layouts. Templates
 * such as "{{title}}" stay text throughout; no values are filled in here.
 */
#include "engine/DefPresets.h"

#include "definitions/DefModel.h"

#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

// Role name to its templates, in the order "with" wrote them.
using Roles = std::map<QString, QStringList>;
using Nodes = JSONValue::Array;

// The type is written last and replaces a "type" already among the keys.
JSONValue leaf(const QString &type, JSONValue::Object keys = {})
{
    keys.insert_or_assign(u"type"_s, JSONValue(type));
    return JSONValue(std::move(keys));
}

// Writes "children" even when the list is empty, unlike a bare leaf, which has no such key.
JSONValue container(const QString &type, JSONValue::Object keys, Nodes children)
{
    keys.insert_or_assign(u"children"_s, JSONValue(std::move(children)));
    return leaf(type, std::move(keys));
}

void append(Nodes &into, Nodes pieces)
{
    for (auto &piece : pieces)
        into.push_back(std::move(piece));
}

JSONValue fieldTemplate(const QString &key)
{
    return JSONValue(u"{{"_s + key + u"}}"_s);
}

// A string becomes a list of one template, and an array keeps its strings in order and drops other
// entries. A value of another kind leaves no role at all. An array without strings leaves an empty
// list, which the lookups below treat like a missing role.
Roles roles(const JSONValue &node)
{
    Roles result;
    const JSONValue::Object *with = node[u"with"_s].object();
    if (!with)
        return result;
    for (const auto &[name, value] : *with) {
        if (auto text = value.string()) {
            result[name] = QStringList { *text };
        } else if (const JSONValue::Array *items = value.array()) {
            QStringList templates;
            for (const JSONValue &item : *items) {
                if (auto itemText = item.string())
                    templates.append(*itemText);
            }
            result[name] = templates;
        }
    }
    return result;
}

// Tells expand whether a role has any template; missing and empty both give none.
std::optional<QString> firstRole(const Roles &roles, const QString &name)
{
    auto it = roles.find(name);
    if (it == roles.end() || it->second.isEmpty())
        return std::nullopt;
    return it->second.first();
}

// One template as a text; several as an array the renderer reads as a fallback list.
std::optional<JSONValue> roleValue(const Roles &roles, const QString &name)
{
    auto it = roles.find(name);
    if (it == roles.end() || it->second.isEmpty())
        return std::nullopt;
    if (it->second.size() == 1)
        return JSONValue(it->second.first());
    Nodes templates;
    for (const QString &text : it->second)
        templates.emplace_back(text);
    return JSONValue(std::move(templates));
}

// For roles that show every template, such as pills and meta. roleValue instead offers several
// templates as alternatives for one place.
QStringList allTemplates(const Roles &roles, const QString &name)
{
    auto it = roles.find(name);
    return it == roles.end() ? QStringList() : it->second;
}

// Returns no nodes when the role is missing, so a layout can append the result without a check.
// The builders below keep the same rule.
Nodes headline(const Roles &roles)
{
    auto text = roleValue(roles, u"headline"_s);
    if (!text)
        return {};
    return { leaf(u"Text"_s,
        { { u"text"_s, *text }, { u"font"_s, JSONValue(u"title2"_s) },
            { u"fontWeight"_s, JSONValue(u"bold"_s) }, { u"lineLimit"_s, JSONValue(1) } }) };
}

Nodes summary(const Roles &roles)
{
    auto text = roleValue(roles, u"summary"_s);
    if (!text)
        return {};
    return { leaf(u"Text"_s,
        { { u"text"_s, *text }, { u"font"_s, JSONValue(u"subheadline"_s) },
            { u"foregroundStyle"_s, JSONValue(u"secondary"_s) }, { u"lineLimit"_s, JSONValue(2) } }) };
}

// The layout chooses the font: the hero card passes "title2", the others "callout".
Nodes number(const Roles &roles, const QString &font)
{
    auto text = roleValue(roles, u"number"_s);
    if (!text)
        return {};
    return { leaf(u"Text"_s,
        { { u"text"_s, *text }, { u"font"_s, JSONValue(font) },
            { u"fontWeight"_s, JSONValue(u"bold"_s) } }) };
}

// Each template gets a Tag of its own, so three pills give three nodes.
Nodes pills(const Roles &roles)
{
    Nodes tags;
    for (const QString &text : allTemplates(roles, u"pills"_s))
        tags.push_back(leaf(u"Tag"_s, { { u"text"_s, JSONValue(text) } }));
    return tags;
}

// A note already has its title in line(), so its subtitle is small and secondary. A record's line
// starts with a time, so there the subtitle is the prominent text.
Nodes subtitle(const Roles &roles, bool notes)
{
    auto text = roleValue(roles, u"subtitle"_s);
    if (!text)
        return {};
    if (notes) {
        return { leaf(u"Text"_s,
            { { u"text"_s, *text }, { u"font"_s, JSONValue(u"subheadline"_s) },
                { u"foregroundStyle"_s, JSONValue(u"secondary"_s) }, { u"lineLimit"_s, JSONValue(1) } }) };
    }
    return { leaf(u"Text"_s,
        { { u"text"_s, *text }, { u"font"_s, JSONValue(u"body"_s) },
            { u"fontWeight"_s, JSONValue(u"semibold"_s) }, { u"lineLimit"_s, JSONValue(1) } }) };
}

// The meta templates become one text; the renderer splits it at U+0000 and drops blank parts.
Nodes meta(const Roles &roles)
{
    const QStringList templates = allTemplates(roles, u"meta"_s);
    // Without this check the join would give an empty text and the card would carry a node with
    // nothing in it.
    if (templates.isEmpty())
        return {};
    return { leaf(u"Text"_s,
        { { u"text"_s, JSONValue(templates.join(QChar(0))) }, { u"font"_s, JSONValue(u"caption"_s) },
            { u"foregroundStyle"_s, JSONValue(u"secondary"_s) }, { u"lineLimit"_s, JSONValue(1) },
            { u"x-join"_s, JSONValue(true) } }) };
}

// Draws from the same "image" role as wideImage, but adds the "x-thumb" mark and takes its shape
// from the layout.
Nodes thumb(const Roles &roles, const QString &shape)
{
    auto source = roleValue(roles, u"image"_s);
    if (!source)
        return {};
    return { leaf(u"Image"_s,
        { { u"source"_s, *source }, { u"shape"_s, JSONValue(shape) }, { u"x-thumb"_s, JSONValue(true) } }) };
}

Nodes stars(const Roles &roles)
{
    auto value = roleValue(roles, u"stars"_s);
    if (!value)
        return {};
    return { leaf(u"Rating"_s, { { u"value"_s, *value } }) };
}

Nodes wideImage(const Roles &roles)
{
    auto source = roleValue(roles, u"image"_s);
    if (!source)
        return {};
    return { leaf(u"Image"_s, { { u"source"_s, *source }, { u"shape"_s, JSONValue(u"wide"_s) } }) };
}

// The first line: a note's title or a record's time, then the badge at the far end.
JSONValue line(const Roles &roles, bool notes, bool withDate)
{
    Nodes children;
    if (notes) {
        children.push_back(leaf(u"Text"_s,
            { { u"text"_s, JSONValue(u"{{title}}"_s) }, { u"font"_s, JSONValue(u"headline"_s) },
                { u"lineLimit"_s, JSONValue(1) } }));
    } else {
        // Without a "date" role the record's own {{at}} is shown. The timeline passes withDate as
        // false, since that card carries the date in a VornDateBadge beside this line.
        children.push_back(leaf(u"VornTime"_s,
            { { u"value"_s, roleValue(roles, u"date"_s).value_or(JSONValue(u"{{at}}"_s)) },
                { u"withDate"_s, JSONValue(withDate) }, { u"font"_s, JSONValue(u"subheadline"_s) },
                { u"fontWeight"_s, JSONValue(u"semibold"_s) },
                { u"foregroundStyle"_s, JSONValue(u"secondary"_s) } }));
    }
    // Added even when no badge follows.
    children.push_back(leaf(u"Spacer"_s));
    if (auto badge = roleValue(roles, u"badge"_s)) {
        JSONValue::Object label { { u"title"_s, *badge }, { u"font"_s, JSONValue(u"subheadline"_s) },
            { u"fontWeight"_s, JSONValue(u"semibold"_s) }, { u"foregroundStyle"_s, JSONValue(u"tint"_s) },
            { u"lineLimit"_s, JSONValue(1) } };
        // The icon template reads the record's kind; notes have no kinds, so their badge is text
        // alone.
        if (!notes)
            label.insert_or_assign(u"icon"_s, JSONValue(u"{{kind.icon}}"_s));
        children.push_back(leaf(u"Label"_s, std::move(label)));
    }
    return container(u"HStack"_s,
        { { u"alignment"_s, JSONValue(u"firstTextBaseline"_s) }, { u"spacing"_s, JSONValue(6) } },
        std::move(children));
}

// Sets both alignment and spacing; row() below leaves the alignment out of the node.
JSONValue stack(const QString &type, const QString &alignment, int spacing, Nodes children)
{
    return container(type, { { u"alignment"_s, JSONValue(alignment) }, { u"spacing"_s, JSONValue(spacing) } },
        std::move(children));
}

JSONValue row(int spacing, Nodes children)
{
    return container(u"HStack"_s, { { u"spacing"_s, JSONValue(spacing) } }, std::move(children));
}

// Puts the image on top, then the figures, and the line below them. The roles "headline",
// "summary" and "stars" have no place in this layout and are ignored.
JSONValue heroCard(const Roles &roles, bool notes)
{
    Nodes figures = number(roles, u"title2"_s);
    // The spacer stands between the number and the pills and is added even if either is missing,
    // which keeps pills at the far end when there is no number.
    figures.push_back(leaf(u"Spacer"_s));
    append(figures, pills(roles));

    Nodes children = wideImage(roles);
    children.push_back(stack(u"HStack"_s, u"firstTextBaseline"_s, 8, std::move(figures)));
    children.push_back(line(roles, notes, true));
    append(children, subtitle(roles, notes));
    append(children, meta(roles));
    return stack(u"VStack"_s, u"leading"_s, 8, std::move(children));
}

// Serves both "cover" and "poster", which differ in the image shape alone. It is the one layout
// that shows the "stars" role.
JSONValue coverCard(const Roles &roles, bool notes, const QString &shape)
{
    Nodes figures = number(roles, u"callout"_s);
    append(figures, pills(roles));
    append(figures, stars(roles));

    Nodes text { line(roles, notes, true) };
    append(text, subtitle(roles, notes));
    // The row is added even when it has no figures, so the text column keeps the same structure.
    text.push_back(row(8, std::move(figures)));
    append(text, meta(roles));

    // The image comes first here, before the text column; textCard and timelineCard append it
    // last.
    Nodes children = thumb(roles, shape);
    children.push_back(stack(u"VStack"_s, u"leading"_s, 4, std::move(text)));
    return stack(u"HStack"_s, u"top"_s, 12, std::move(children));
}

// The one layout that shows "headline" and "summary"; the headline goes above the title line.
JSONValue textCard(const Roles &roles, bool notes)
{
    Nodes figures = number(roles, u"callout"_s);
    append(figures, pills(roles));

    Nodes text = headline(roles);
    text.push_back(line(roles, notes, true));
    append(text, subtitle(roles, notes));
    append(text, summary(roles));
    text.push_back(row(8, std::move(figures)));
    append(text, meta(roles));

    Nodes children { stack(u"VStack"_s, u"leading"_s, 4, std::move(text)) };
    append(children, thumb(roles, u"square"_s));
    return stack(u"HStack"_s, u"top"_s, 12, std::move(children));
}

JSONValue timelineCard(const Roles &roles, bool notes)
{
    // Notes have no {{at}}, so their badge falls back to {{created_at}}. When a "date" role is
    // given for a record, the badge here and the time in line() use the same value.
    JSONValue badgeDate
        = roleValue(roles, u"date"_s).value_or(JSONValue(notes ? u"{{created_at}}"_s : u"{{at}}"_s));

    Nodes figures = number(roles, u"callout"_s);
    append(figures, pills(roles));

    Nodes text { line(roles, notes, false) };
    append(text, subtitle(roles, notes));
    text.push_back(row(8, std::move(figures)));
    append(text, meta(roles));

    Nodes children { leaf(u"VornDateBadge"_s, { { u"value"_s, badgeDate } }),
        stack(u"VStack"_s, u"leading"_s, 4, std::move(text)) };
    append(children, thumb(roles, u"square"_s));
    return stack(u"HStack"_s, u"top"_s, 12, std::move(children));
}

// Style names match exactly; every name without a layout of its own gets the timeline.
JSONValue card(const QString &style, const Roles &roles, bool notes)
{
    if (style == u"hero")
        return heroCard(roles, notes);
    if (style == u"cover")
        return coverCard(roles, notes, u"square"_s);
    if (style == u"poster")
        return coverCard(roles, notes, u"tall"_s);
    if (style == u"text")
        return textCard(roles, notes);
    return timelineCard(roles, notes);
}

// The list carries no rows, just the name of the data to query and the row style "card".
JSONValue list(const QString &data)
{
    return leaf(u"List"_s,
        { { u"row"_s, JSONValue(u"card"_s) },
            { u"query"_s, JSONValue(JSONValue::Object { { u"data"_s, JSONValue(data) } }) } });
}

// Each list appears if the model declares that kind of data; a model with neither gives a stack
// with no children.
JSONValue board(const DefModel &model)
{
    Nodes children;
    if (model.records)
        children.push_back(list(u"records"_s));
    if (model.notes)
        children.push_back(list(u"notes"_s));
    return container(u"VStack"_s, { { u"spacing"_s, JSONValue(16) } }, std::move(children));
}

JSONValue labeledContent(const DefField &field)
{
    return leaf(u"LabeledContent"_s,
        { { u"label"_s, JSONValue(field.title) }, { u"value"_s, fieldTemplate(field.key) } });
}

// Shared fields, then each kind's fields in declared kind order.
std::vector<const DefField *> recordFields(const DefRecords &records)
{
    // The pointers refer into records, so they hold as long as that object lives and its field
    // lists are unchanged. Hidden fields and keys repeated between kinds are still in the result;
    // callers filter them.
    std::vector<const DefField *> fields;
    for (const DefField &field : records.shared)
        fields.push_back(&field);
    if (records.kinds) {
        for (const DefKind &kind : *records.kinds) {
            for (const DefField &field : kind.fields)
                fields.push_back(&field);
        }
    }
    return fields;
}

// Image, title, field box and body appear in this fixed order. The box is present even when the
// note has no visible fields.
JSONValue noteDetail(const DefModel &model)
{
    Nodes rows;
    if (model.notes) {
        for (const DefField &field : *model.notes) {
            if (!field.hidden)
                rows.push_back(labeledContent(field));
        }
    }
    Nodes children {
        leaf(
            u"Image"_s, { { u"source"_s, JSONValue(u"{{image}}"_s) }, { u"shape"_s, JSONValue(u"wide"_s) } }),
        leaf(u"Text"_s,
            { { u"text"_s, JSONValue(u"{{title}}"_s) }, { u"font"_s, JSONValue(u"title2"_s) },
                { u"fontWeight"_s, JSONValue(u"bold"_s) } }),
        container(u"GroupBox"_s, {}, std::move(rows)), leaf(u"Body"_s)
    };
    return stack(u"VStack"_s, u"leading"_s, 12, std::move(children));
}

JSONValue recordDetail(const DefRecords &records)
{
    // Kinds may declare a field under the same key; it is listed once, where it first shows.
    Nodes rows;
    std::set<QString> listed;
    for (const DefField *field : recordFields(records)) {
        // The hidden test comes before the insert, so a hidden field does not claim its key. If
        // one kind hides "km" and a later kind shows it, the later one is still listed.
        if (!field->hidden && listed.insert(field->key).second)
            rows.push_back(labeledContent(*field));
    }

    Nodes header { leaf(u"VornTime"_s,
                       { { u"value"_s, JSONValue(u"{{at}}"_s) }, { u"withDate"_s, JSONValue(true) },
                           { u"font"_s, JSONValue(u"headline"_s) } }),
        leaf(u"Spacer"_s) };
    // The label needs the record's kind, so it is left out when the model declares none.
    if (records.kinds) {
        header.push_back(leaf(u"Label"_s,
            { { u"title"_s, JSONValue(u"{{kind.title}}"_s) }, { u"icon"_s, JSONValue(u"{{kind.icon}}"_s) },
                { u"foregroundStyle"_s, JSONValue(u"tint"_s) }, { u"font"_s, JSONValue(u"subheadline"_s) },
                { u"fontWeight"_s, JSONValue(u"semibold"_s) } }));
    }

    Nodes children;
    if (records.media) {
        children.push_back(leaf(u"Image"_s,
            { { u"source"_s, JSONValue(u"{{images}}"_s) }, { u"shape"_s, JSONValue(u"wide"_s) } }));
    }
    children.push_back(
        container(u"HStack"_s, { { u"alignment"_s, JSONValue(u"firstTextBaseline"_s) } }, std::move(header)));
    children.push_back(container(u"GroupBox"_s, {}, std::move(rows)));
    return stack(u"VStack"_s, u"leading"_s, 12, std::move(children));
}

// A request for notes is served even if the model declares no note fields. Without records, the
// other branch ends in a VStack that has a type and no children.
JSONValue detail(const DefModel &model, bool notes)
{
    if (notes)
        return noteDetail(model);
    if (model.records)
        return recordDetail(*model.records);
    return leaf(u"VStack"_s);
}

// Types that automaticRecordCard keeps out of the meta line.
bool isPlainTextType(DefFieldType type)
{
    return type == DefFieldType::Text || type == DefFieldType::List || type == DefFieldType::Checklist
        || type == DefFieldType::Location;
}

// Takes the first three visible fields, whatever their type, as the meta line: with five fields
// the last two are left out. The stop is tested before adding, so the list cannot pass three.
JSONValue automaticNoteCard(const DefModel &model)
{
    Roles roles;
    QStringList metaTemplates;
    if (model.notes) {
        for (const DefField &field : *model.notes) {
            if (metaTemplates.size() == 3)
                break;
            if (!field.hidden)
                metaTemplates.append(u"{{"_s + field.key + u"}}"_s);
        }
    }
    if (!metaTemplates.isEmpty())
        roles[u"meta"_s] = metaTemplates;
    // Set for every note, whether or not it has an image, since the model is not asked about it.
    roles[u"image"_s] = QStringList { u"{{image}}"_s };
    return textCard(roles, true);
}

// The first visible numeric field becomes the number, and up to three others form the meta line.
// With a text field, "km" and "pace" as numbers, and a date, the card shows {{km}} as its number
// and {{pace}} and the date as meta.
JSONValue automaticRecordCard(const DefRecords &records)
{
    std::vector<const DefField *> visible;
    for (const DefField *field : recordFields(records)) {
        if (!field->hidden)
            visible.push_back(field);
    }
    const DefField *numberField = nullptr;
    for (const DefField *field : visible) {
        if (field->isNumeric()) {
            numberField = field;
            break;
        }
    }

    Roles roles;
    roles[u"date"_s] = QStringList { u"{{at}}"_s };
    if (records.kinds)
        roles[u"badge"_s] = QStringList { u"{{kind.title}}"_s };
    if (numberField)
        roles[u"number"_s] = QStringList { u"{{"_s + numberField->key + u"}}"_s };
    QStringList metaTemplates;
    for (const DefField *field : visible) {
        if (metaTemplates.size() == 3)
            break;
        // Compared by key and not by pointer, because a second kind may declare the same key. A
        // later "km" would otherwise repeat the number in the meta line.
        if ((!numberField || field->key != numberField->key) && !isPlainTextType(field->type))
            metaTemplates.append(u"{{"_s + field->key + u"}}"_s);
    }
    if (!metaTemplates.isEmpty())
        roles[u"meta"_s] = metaTemplates;
    // Records use {{images}} where notes use {{image}}, and the role is set when the model
    // declares media.
    if (records.media)
        roles[u"image"_s] = QStringList { u"{{images}}"_s };
    return timelineCard(roles, false);
}

} // namespace

// Expands this one node and does not walk into its children. Anything without a text "preset"
// comes back unchanged, so it can be called on any node.
JSONValue DefPresets::expand(const JSONValue &node, const DefModel &model, bool notes)
{
    const JSONValue::Object *members = node.object();
    if (!members || members->empty())
        return node;
    const std::optional<QString> name = node[u"preset"_s].string();
    if (!name)
        return node;
    // These two are built from the model, so a "with" object on them is not read.
    if (*name == u"board")
        return board(model);
    if (*name == u"detail")
        return detail(model, notes);

    Roles cardRoles = roles(node);
    // An empty "date" list counts as missing and is replaced too. A name that reaches the timeline
    // as the fallback style skips this step and gets {{at}} from timelineCard itself.
    if (*name == u"timeline" && !notes && !firstRole(cardRoles, u"date"_s))
        cardRoles[u"date"_s] = QStringList { u"{{at}}"_s };
    return card(*name, cardRoles, notes);
}

// Needs no preset node. Notes are decided first, so the records are not looked at for them; a
// model without records gives a bare VStack.
JSONValue DefPresets::automaticCard(const DefModel &model, bool notes)
{
    if (notes)
        return automaticNoteCard(model);
    if (model.records)
        return automaticRecordCard(*model.records);
    return leaf(u"VStack"_s);
}

} // namespace vorn
