/*
 * Resolves what a board's nodes refer to: a path is looked up among the board's values or in a
 * row, then turned into text, a truth value, a date or image addresses. value() finds the data and
 * field() its description; displayText() and isTruthy() build on them, and templates call these
 * two back for each name. sourcePath() picks one path out of a value or a list of fallbacks for
 * the helpers that need the data behind it. Missing data gives an empty result, and with a null
 * row only the board's own paths can be found.
 */
#include "board/context/DefContext.h"

#include "board/context/TrimmedText.h"
#include "definitions/HexDigit.h"
#include "engine/ColorNames.h"
#include "engine/DefPresets.h"
#include "engine/Mustache.h"
#include "engine/ValueTexts.h"

#include <QUrl>
#include <cstdint>
#include <limits>

namespace vorn {

namespace {

const QString boardPrefix = QStringLiteral("board.");
// The paths with a meaning of their own; compared as strings of known length, since every
// template variable is checked against them.
const QString kindTitlePath = QStringLiteral("kind.title");
const QString kindIconPath = QStringLiteral("kind.icon");
const QString atAgoPath = QStringLiteral("at.ago");
const QString createdAtPath = QStringLiteral("created_at");
const QString updatedAtPath = QStringLiteral("updated_at");
const QString kindPath = QStringLiteral("kind");
const QString tagsPath = QStringLiteral("tags");
const QString imagesPath = QStringLiteral("images");
const QString atPath = QStringLiteral("at");

// A number field drawn as the bare number: no unit, no display style.
bool isPlainNumberField(const std::optional<DefField> &field)
{
    return field && field->type == DefFieldType::Number && !field->unit && !field->display;
}

} // namespace

// The prefix is cut off before the lookup, so `board.total` reads the board's key `total`, with or
// without a row. A JSON null there counts as absent, which lets the callers treat both alike.
std::optional<JSONValue> DefContext::value(const QString &path, const DefRow *row) const
{
    if (path.startsWith(boardPrefix)) {
        const auto it = q.board.find(path.mid(boardPrefix.size()));
        if (it == q.board.end() || it->second.isNull())
            return std::nullopt;
        return it->second;
    }
    if (!row)
        return std::nullopt;
    if (path == kindTitlePath || path == kindIconPath) {
        if (!def.model.records)
            return std::nullopt;
        // A row's kind title and icon come from the record model rather than from the row's
        // values, so they are absent when the model has no records or does not know the kind.
        const std::optional<DefKind> kind = def.model.records->kind(row->kind);
        if (!kind)
            return std::nullopt;
        if (path == kindTitlePath)
            return JSONValue(kind->title);
        return kind->icon ? std::optional(JSONValue(*kind->icon)) : std::nullopt;
    }
    // Has the same raw value as `at`; the two differ only in how displayText() words them.
    if (path == atAgoPath)
        return row->value(QStringLiteral("at"));
    return row->value(path);
}

// Paths with a format of their own are handled first and the rest go through the field's
// description. A path without a value gives an empty text before any of these cases is tried.
QString DefContext::displayText(const QString &path, const DefRow *row) const
{
    const std::optional<JSONValue> found = value(path, row);
    if (!found)
        return {};
    const auto dayAndTime = [this](const QDateTime &date) -> QString {
        return q.format.dayLabel(date) + u" · " + q.format.timeLabel(date);
    };
    if (path == atAgoPath)
        return row && row->at ? q.format.relativeText(*row->at, q.asOf) : QString();
    if (path == atPath)
        return row && row->at ? dayAndTime(*row->at) : QString();
    // Text that does not parse as an ISO date shows as nothing, not as the raw text.
    if (path == createdAtPath || path == updatedAtPath) {
        const std::optional<QString> text = found->string();
        const std::optional<QDateTime> date = text ? parseISODate(*text) : std::nullopt;
        return date ? dayAndTime(*date) : QString();
    }
    if (path == kindPath || path == kindTitlePath || path == kindIconPath)
        return found->string().value_or(QString());
    // Items that are not strings are left out: "a", 3 and "b" read as "a, b".
    if (path == tagsPath || path == imagesPath) {
        const JSONValue::Array *items = found->array();
        if (!items)
            return {};
        QStringList texts;
        for (const JSONValue &item : *items) {
            if (const auto text = item.string())
                texts.append(*text);
        }
        return texts.join(QStringLiteral(", "));
    }
    const std::optional<DefField> described = field(path, row);
    static const JSONValue::Object noValues;
    return q.format.valueText(found, described ? &*described : nullptr, row ? row->values : noValues)
        .value_or(QString());
}

// Says whether a value is there to be shown, not whether it is nonzero: the number 0 and an empty
// object count as true, while an empty string, an empty array and false do not. A string of spaces
// is true here, although resolveText() passes over such a text among fallbacks.
bool DefContext::isTruthy(const QString &path, const DefRow *row) const
{
    const std::optional<JSONValue> found = value(path, row);
    if (!found)
        return false;
    switch (found->kind()) {
    case JSONValue::Kind::String:
        return !found->string()->isEmpty();
    case JSONValue::Kind::Number:
        return true;
    case JSONValue::Kind::Bool:
        return *found->boolean();
    case JSONValue::Kind::Array:
        return !found->array()->empty();
    case JSONValue::Kind::Object:
        return true;
    case JSONValue::Kind::Null:
        return false;
    }
    return false;
}

// The description is sought where the value belongs: the board's fields, the notes' fields, or the
// record fields for the row's kind. A path that none of them lists has no description, which
// displayText() passes on as a null pointer.
std::optional<DefField> DefContext::field(const QString &path, const DefRow *row) const
{
    const auto withKey = [](const std::vector<DefField> &fields, QStringView key) -> std::optional<DefField> {
        for (const DefField &field : fields) {
            if (field.key == key)
                return field;
        }
        return std::nullopt;
    };
    if (path.startsWith(boardPrefix))
        return withKey(def.model.board, QStringView(path).mid(boardPrefix.size()));
    if (!row)
        return std::nullopt;
    if (row->source == DefRow::Source::notes)
        return def.model.notes ? withKey(*def.model.notes, path) : std::nullopt;
    return def.model.records ? withKey(def.model.records->fields(row->kind), path) : std::nullopt;
}

// A string is rendered as a template, and one that does not parse gives an empty text. An array is
// a list of fallbacks, tried in order and possibly nested: with "{{title}}" and "Untitled", a row
// without a title gives "Untitled". The chosen text is returned untrimmed; values of other kinds
// give an empty text.
QString DefContext::resolveText(const JSONValue *value, const DefRow *row) const
{
    if (!value)
        return {};
    if (const std::optional<QString> source = value->string()) {
        const Mustache::Parsed tokens = Mustache::tokens(*source);
        if (!tokens)
            return {};
        return Mustache::render(
            *tokens, [&](const QString &name) { return displayText(name, row); },
            [&](const QString &name) { return isTruthy(name, row); });
    }
    if (const JSONValue::Array *fallbacks = value->array()) {
        for (const JSONValue &fallback : *fallbacks) {
            QString text = resolveText(&fallback, row);
            if (!trimmedSpacesAndTabs(text).isEmpty())
                return text;
        }
    }
    return {};
}

// Segments are separated by NUL characters and resolved one by one, so an empty segment disappears
// together with its dot. Two plain number fields titled Wins and Losses, with the texts 3 and 1,
// give "Wins 3 · Losses 1"; with Losses missing the result is just "3".
QString DefContext::joinedText(const QString &text, const DefRow *row) const
{
    const QStringList segments = text.split(QChar(u'\0'));
    const auto plainNumberPath = [&](const QString &segment) -> std::optional<QString> {
        const std::optional<QString> path = Mustache::barePath(segment);
        if (path && isPlainNumberField(field(*path, row)))
            return path;
        return std::nullopt;
    };
    // Counted in a pass of its own, because the first number needs its title only if another one
    // follows. Numbers without a value do not count.
    int plainNumbers = 0;
    for (const QString &segment : segments) {
        if (const auto path = plainNumberPath(segment); path && isTruthy(*path, row))
            ++plainNumbers;
    }
    QStringList parts;
    for (const QString &segment : segments) {
        const JSONValue source(segment);
        QString part = trimmedSpacesAndTabs(resolveText(&source, row));
        if (part.isEmpty())
            continue;
        if (plainNumbers >= 2) {
            // The field can be dereferenced here: plainNumberPath() returns a path only when its
            // field exists.
            if (const auto path = plainNumberPath(segment))
                part = field(*path, row)->title + u' ' + part;
        }
        parts.append(part);
    }
    return parts.join(QStringLiteral(" · "));
}

// Candidates from which no bare path can be read are skipped. Of the rest the first with a truthy
// value wins; if none has one, the first is returned all the same, so that callers can still look
// up its field. With `cover` and `photo`, a row that has only a photo gives `photo`, and a row
// with neither gives `cover`.
std::optional<QString> DefContext::sourcePath(const JSONValue *value, const DefRow *row) const
{
    if (!value)
        return std::nullopt;
    std::vector<QString> paths;
    const auto consider = [&](const JSONValue &candidate) {
        if (auto path = Mustache::barePath(candidate.string()))
            paths.push_back(std::move(*path));
    };
    if (const JSONValue::Array *candidates = value->array()) {
        for (const JSONValue &candidate : *candidates)
            consider(candidate);
    } else {
        consider(*value);
    }
    if (paths.empty())
        return std::nullopt;
    for (const QString &path : paths) {
        if (isTruthy(path, row))
            return path;
    }
    return paths.front();
}

// Takes a single string or an array of strings at the chosen path. What is returned is the text as
// it was written, not the parsed URL.
QStringList DefContext::imageURLs(const JSONValue *value, const DefRow *row) const
{
    const std::optional<QString> path = sourcePath(value, row);
    if (!path)
        return {};
    const std::optional<JSONValue> found = this->value(*path, row);
    QStringList texts;
    if (found && found->isString())
        texts.append(*found->string());
    else if (const JSONValue::Array *items = found ? found->array() : nullptr) {
        for (const JSONValue &item : *items) {
            if (const auto text = item.string())
                texts.append(*text);
        }
    }
    QStringList urls;
    for (const QString &text : texts) {
        const QUrl url(text, QUrl::StrictMode);
        if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty())
            urls.append(text);
    }
    return urls;
}

// sourcePath() returns an empty path only when all candidates are empty, so one filled fallback is
// enough to stop the asking. The path is then the first candidate's, and only that field's `ask`
// is looked at.
std::optional<DefField> DefContext::askField(const JSONValue *value, const DefRow *row) const
{
    if (!row)
        return std::nullopt;
    const std::optional<QString> path = sourcePath(value, row);
    if (!path || isTruthy(*path, row))
        return std::nullopt;
    std::optional<DefField> asked = field(*path, row);
    if (asked && asked->ask)
        return asked;
    return std::nullopt;
}

// The quiet mark belongs to the option that matches the value, so a value that matches no option
// is not quiet.
bool DefContext::isQuietTag(const JSONValue *value, const DefRow *row) const
{
    const std::optional<QString> path = sourcePath(value, row);
    if (!path)
        return false;
    const std::optional<DefField> described = field(*path, row);
    const std::optional<JSONValue> found = this->value(*path, row);
    if (!described || !found || !found->isString())
        return false;
    const std::optional<DefOption> option = described->option(*found->string());
    return option && option->quiet;
}

// Falls back to the row's own `at` when the value names no path. Other paths must hold text, and a
// board path works without a row.
std::optional<QDateTime> DefContext::dateValue(const JSONValue *value, const DefRow *row) const
{
    const QString path = sourcePath(value, row).value_or(QStringLiteral("at"));
    if (path == atPath || path == atAgoPath)
        return row ? row->at : std::nullopt;
    const std::optional<JSONValue> found = this->value(path, row);
    const std::optional<QString> text = found ? found->string() : std::nullopt;
    if (!text)
        return std::nullopt;
    // The ISO form is tried first; text it does not accept gets a second try as a day.
    if (std::optional<QDateTime> date = parseISODate(*text))
        return date;
    return parseDay(*text);
}

// The card view comes in two shapes: one node used for all rows, or an object that maps kinds to
// nodes. A `type` or `preset` key marks the first shape, so a map cannot have a kind with either
// name. The automatic card stands in when there is no card object or no key matches.
JSONValue DefContext::cardTree(const DefRow &row) const
{
    const bool notes = row.source == DefRow::Source::notes;
    const JSONValue *card = def.views.card ? &*def.views.card : nullptr;
    if (!card || !card->isObject())
        return DefPresets::automaticCard(def.model, notes);
    if (card->find(QStringLiteral("type")) || card->find(QStringLiteral("preset")))
        return q.presets->expand(*card, def.model, notes);
    std::vector<QString> keys;
    if (notes)
        keys = { QStringLiteral("@notes"), QStringLiteral("notes"), QStringLiteral("default") };
    else if (row.kind)
        keys = { *row.kind, QStringLiteral("default") };
    else
        keys = { QStringLiteral("default") };
    // The most specific key comes first: a row of kind `task` tries `task` and then `default`. The
    // first key found is used.
    for (const QString &key : keys) {
        if (const JSONValue *tree = card->find(key))
            return q.presets->expand(*tree, def.model, notes);
    }
    return DefPresets::automaticCard(def.model, notes);
}

// The fixed names are tested before the theme is asked, so a theme cannot redefine `primary` or
// `tint` here. An unknown name gives no colour and leaves the choice to the caller.
std::optional<QColor> DefContext::namedColor(const std::optional<QString> &name, Appearance scheme) const
{
    if (!name)
        return std::nullopt;
    if (*name == u"primary")
        return labelColor().resolve(scheme);
    if (*name == u"secondary")
        return secondaryLabelColor().resolve(scheme);
    if (*name == u"tertiary")
        return secondaryLabelColor().opacity(0.55).resolve(scheme);
    const auto byScheme = [scheme](const ColorPair &pair) {
        return colorFromHex(scheme == Appearance::Dark ? pair.dark : pair.light);
    };
    if (*name == u"tint" || *name == u"accentColor")
        return byScheme(def.accentText);
    if (const std::optional<ColorPair> pair = ColorNames::textNamed(*name, def.theme))
        return byScheme(*pair);
    return std::nullopt;
}

// A node without a preset comes back unchanged. Without a row the preset is expanded as for
// records, not notes.
JSONValue DefContext::expandPreset(const JSONValue &node, const DefRow *row) const
{
    if (!node.find(QStringLiteral("preset")))
        return node;
    const bool notes = row && row->source == DefRow::Source::notes;
    return q.presets->expand(node, def.model, notes);
}

// Reads a hex colour and gives black for text it cannot read. "#f80" loses its hash, doubles to
// "ff8800" and becomes 255, 136, 0.
QColor colorFromHex(const QString &text)
{
    QStringView digits(text);
    while (digits.startsWith(u'#'))
        digits = digits.mid(1);
    while (digits.endsWith(u'#'))
        digits.chop(1);
    // Declared outside the block because `digits` is a view into it and is still read in the loop
    // below.
    QString doubled;
    if (digits.size() == 3) {
        for (QChar c : digits)
            doubled.append(c).append(c);
        digits = doubled;
    }
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    std::uint64_t value = 0;
    bool reads = !digits.isEmpty();
    for (QChar c : digits) {
        const int digit = hexDigit(c);
        // Above this limit, multiplying by 16 would overflow 64 bits, so such a number counts as
        // unreadable instead of wrapping around.
        if (digit < 0 || value > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
            reads = false;
            break;
        }
        value = value * 16 + std::uint64_t(digit);
    }
    if (!reads)
        value = 0;
    // Only the lowest 24 bits are used: of eight digits the first two have no effect, and the
    // colour is opaque.
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

} // namespace vorn
