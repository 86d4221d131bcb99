// The blank test of board nodes: whether a node draws anything at all for a row.

#include "board/context/DefContext.h"
#include "engine/Mustache.h"

#include <unordered_map>

namespace vorn {

namespace {

const QString presetKey = QStringLiteral("preset");

// Empty text is blank too, but a line break is not: only spaces and tabs are passed over.
bool isBlankText(const QString &text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

// How blankness is decided, shared by node types that are judged alike: a gauge and a rating both
// need a number.
enum class BlankRule {
    horizontalStack,
    container,
    text,
    label,
    image,
    labeledContent,
    number,
    link,
    tag,
    checklist,
    body,
    dateBadge,
    time,
    never,
};

// The rule for a node's exact type name, or none for a type that isn't listed, which `isBlank`
// takes as drawing nothing.
std::optional<BlankRule> blankRule(const QString &type)
{
    static const std::unordered_map<QString, BlankRule> rules {
        { QStringLiteral("HStack"), BlankRule::horizontalStack },
        { QStringLiteral("VStack"), BlankRule::container },
        { QStringLiteral("ZStack"), BlankRule::container },
        { QStringLiteral("Grid"), BlankRule::container },
        { QStringLiteral("Section"), BlankRule::container },
        { QStringLiteral("GroupBox"), BlankRule::container },
        { QStringLiteral("Text"), BlankRule::text },
        { QStringLiteral("Label"), BlankRule::label },
        { QStringLiteral("Image"), BlankRule::image },
        { QStringLiteral("LabeledContent"), BlankRule::labeledContent },
        { QStringLiteral("ProgressView"), BlankRule::number },
        { QStringLiteral("Gauge"), BlankRule::number },
        { QStringLiteral("Rating"), BlankRule::number },
        { QStringLiteral("Link"), BlankRule::link },
        { QStringLiteral("Tag"), BlankRule::tag },
        { QStringLiteral("Checklist"), BlankRule::checklist },
        { QStringLiteral("Body"), BlankRule::body },
        { QStringLiteral("VornDateBadge"), BlankRule::dateBadge },
        { QStringLiteral("VornTime"), BlankRule::time },
        { QStringLiteral("Spacer"), BlankRule::never },
        { QStringLiteral("Divider"), BlankRule::never },
        { QStringLiteral("Metric"), BlankRule::never },
        { QStringLiteral("Chart"), BlankRule::never },
        { QStringLiteral("List"), BlankRule::never },
        { QStringLiteral("Table"), BlankRule::never },
        { QStringLiteral("Button"), BlankRule::never },
    };
    const auto it = rules.find(type);
    return it == rules.end() ? std::nullopt : std::optional(it->second);
}

} // namespace

// Conditions are settled before content: depth, preset, "if", then the rule of the node's type.
// Containers call back into this method for their children, so a container is blank when nothing
// inside it would draw.
bool DefContext::isBlank(const JSONValue &node, const DefRow *row, int depth) const
{
    // The depth limit ends the recursion on deeply nested nodes; whatever lies at the limit counts
    // as blank.
    if (depth >= maxNodeDepth || !node.isObject())
        return true;
    // From here on the expanded node is judged in place of this one, at the same depth, since
    // expanding adds no level of nesting.
    if (node.find(presetKey)) {
        const JSONValue expanded = expandPreset(node, row);
        // A preset that did not expand stays blank rather than expanding again.
        return expanded.find(presetKey) || isBlank(expanded, row, depth);
    }
    if (const std::optional<QString> condition = node[QStringLiteral("if")].string()) {
        // A leading "^" turns the condition round. For "^done" the node is blank when `done` is
        // truthy (true == true); for "done" it is blank when `done` is not (false == false). A
        // condition that is no string is ignored.
        const bool negated = condition->startsWith(u'^');
        if (isTruthy(negated ? condition->mid(1) : *condition, row) == negated)
            return true;
    }

    const std::optional<BlankRule> rule
        = blankRule(node[QStringLiteral("type")].string().value_or(QString()));
    if (!rule)
        return true;
    const auto key = [&node](const char16_t *name) { return node.find(QString::fromUtf16(name)); };
    // Fetches the value itself instead of its text, so that the rules below can test its type.
    const auto pathValue
        = [&](const char16_t *name) { return value(sourcePath(key(name), row).value_or(QString()), row); };
    // The first child that draws settles the answer. A missing or empty "children" list is blank.
    const auto everyChildBlank = [&](bool skipSpacers) {
        const JSONValue::Array *children = node[QStringLiteral("children")].array();
        if (!children)
            return true;
        for (const JSONValue &child : *children) {
            // Spacers alone don't make a horizontal stack worth drawing, while in the other
            // containers a spacer counts as content. The child's own "type" is read here, before
            // any preset is expanded.
            if (skipSpacers && child[QStringLiteral("type")].string() == u"Spacer")
                continue;
            if (!isBlank(child, row, depth + 1))
                return false;
        }
        return true;
    };

    switch (*rule) {
    case BlankRule::horizontalStack:
        return everyChildBlank(true);
    case BlankRule::container:
        return everyChildBlank(false);
    case BlankRule::text:
        // Joined text is tested for being empty, not for blanks, so a result of spaces alone still
        // counts as drawn.
        if (node[QStringLiteral("x-join")].boolean() == true)
            return joinedText(node[QStringLiteral("text")].string().value_or(QString()), row).isEmpty();
        return isBlankText(resolveText(key(u"text"), row));
    case BlankRule::label:
        // The title decides alone: an icon without a title is blank.
        return isBlankText(resolveText(key(u"title"), row));
    case BlankRule::image:
        return imageURLs(key(u"source"), row).isEmpty();
    // An empty value still draws when the field can be asked for, because `labeledContentNode`
    // then shows a button in its place.
    case BlankRule::labeledContent:
        return isBlankText(resolveText(key(u"value"), row)) && !askField(key(u"value"), row);
    // Zero is a number, so a gauge at 0 is drawn; only a missing value or one of another type is
    // blank.
    case BlankRule::number: {
        const std::optional<JSONValue> number = pathValue(u"value");
        return !number || !number->isNumber();
    }
    // Being a string is enough here. Whether it makes an address is settled in `linkNode`.
    case BlankRule::link: {
        const std::optional<JSONValue> destination = pathValue(u"destination");
        return !destination || !destination->isString();
    }
    case BlankRule::tag:
        // A quiet tag is blank even when it has text.
        return isBlankText(resolveText(key(u"text"), row)) || isQuietTag(key(u"text"), row);
    case BlankRule::checklist: {
        if (!row)
            return true;
        // Read straight from the row's values by field name. A missing entry, one that is no array
        // and an empty array are all blank.
        const auto items = row->values.find(node[QStringLiteral("field")].string().value_or(QString()));
        return items == row->values.end() || !items->second.array() || items->second.array()->empty();
    }
    case BlankRule::body: {
        const std::optional<JSONValue> body = row ? row->value(QStringLiteral("body")) : std::nullopt;
        // Trimming removes line breaks as well, so a body of empty lines is blank, unlike in
        // `isBlankText`.
        return !body || !body->isString() || body->string()->trimmed().isEmpty();
    }
    case BlankRule::dateBadge:
        // Inside a day section the badge is blank whatever its date.
        return daySection || !dateValue(key(u"value"), row);
    case BlankRule::time:
        return !dateValue(key(u"value"), row);
    case BlankRule::never:
        return false;
    }
    return true;
}

} // namespace vorn
