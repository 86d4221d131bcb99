/*
 * Turns a definition document into a BoardDefinition, starting from the struct's defaults and
 * overwriting what the document supplies in the expected type. The order matters near the end: the
 * accent colours are chosen from the accent name and the theme, and the records type is derived
 * from the otherwise finished definition.
 */
#include "definitions/BoardDefinition.h"

#include "definitions/ColorContrast.h"
#include "definitions/Palettes.h"
#include "definitions/TolerantRead.h"

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

// Luminance of white, and of the near-black background that dark-appearance text sits on.
constexpr double whiteLuminance = 1.0;
constexpr double darkBackgroundLuminance = 0.012;

ColorPair paletteEntry(const std::map<QString, ColorPair> &palette, const QString &name)
{
    const auto it = palette.find(name);
    // The fallback needs a "blue" entry in the palette; at() throws without one.
    return it != palette.end() ? it->second : palette.at(u"blue"_s);
}

// A theme colour named like the accent wins, with text tones made readable; otherwise the named
// palettes as stored, falling back to "blue".
void chooseAccent(BoardDefinition &definition)
{
    const auto themed = definition.theme.colors.find(definition.accentName);
    if (themed != definition.theme.colors.end()) {
        definition.accent = themed->second;
        // Light text is darkened against white and dark text lightened against the dark
        // background. With a required ratio of 5, six-digit colours end at a luminance of at most
        // 0.16 (1.05 / 5 - 0.05) and at least about 0.26 (5 * 0.062 - 0.05). The accent itself
        // keeps the theme's colours.
        definition.accentText = { contrastAdjusted(themed->second.light, 0, whiteLuminance),
            contrastAdjusted(themed->second.dark, 1, darkBackgroundLuminance) };
        return;
    }
    definition.accent = paletteEntry(accentPalette(), definition.accentName);
    definition.accentText = paletteEntry(accentTextPalette(), definition.accentName);
}

// Keeps a missing member (none) apart from one that is present but JSON null.
std::optional<JSONValue> memberValue(const JSONValue &object, const QString &key)
{
    if (const JSONValue *value = object.find(key))
        return *value;
    return std::nullopt;
}

} // namespace

BoardDefinition::Views BoardDefinition::Views::fromJSON(const JSONValue *json)
{
    Views views;
    // The pointer is null when the document has no "views"; the result then has no views and an
    // empty toolbar.
    if (!json || !json->isObject())
        return views;
    views.board = memberValue(*json, u"board"_s);
    views.card = memberValue(*json, u"card"_s);
    views.detail = memberValue(*json, u"detail"_s);
    views.form = memberValue(*json, u"form"_s);
    if (views.board) {
        if (const JSONValue::Array *toolbar = (*views.board)[u"toolbar"_s].array())
            views.toolbar = *toolbar;
    }
    return views;
}

std::optional<BoardDefinition> BoardDefinition::fromJSON(const JSONValue &json)
{
    // This lookup comes before the check that json is an object, so it relies on operator[]
    // accepting other kinds of value.
    const JSONValue &data = json[u"data"_s];
    if (!json.isObject() || !data.isObject())
        return std::nullopt;

    BoardDefinition definition;
    if (std::optional<QString> id = json[u"id"_s].string())
        definition.id = *std::move(id);
    if (std::optional<double> version = json[u"version"_s].number()) {
        // A version that does not fit counts as missing.
        definition.version = tolerant::wholeNumber(*version).value_or(definition.version);
    }
    if (std::optional<QString> title = json[u"title"_s].string())
        definition.title = *std::move(title);
    if (std::optional<QString> noun = json[u"noun"_s].string())
        definition.noun = *std::move(noun);
    if (std::optional<QString> icon = json[u"icon"_s].string())
        definition.icon = *std::move(icon);
    if (std::optional<QString> accent = json[u"accent"_s].string())
        definition.accentName = *std::move(accent);
    definition.theme = DefTheme::fromJSON(json.find(u"theme"_s));
    // Needs accentName and theme, so it must follow both reads.
    chooseAccent(definition);
    definition.model = DefModel::fromData(data);
    definition.views = Views::fromJSON(json.find(u"views"_s));
    definition.sample = memberValue(json, u"sample"_s);
    if (const JSONValue::Array *widgets = json[u"widgets"_s].array())
        definition.widgets = *widgets;
    // Must stay last, because the derivation reads the members filled in above.
    definition.recordsType = definition.makeRecordsType();
    return definition;
}

} // namespace vorn
