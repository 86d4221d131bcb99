#pragma once

#include "definitions/BoardDefinition.h"
#include "definitions/DefField.h"
#include "engine/DefQueryContext.h"
#include "engine/DefRow.h"
#include "protocol/JSONValue.h"
#include "renderer/Renderer.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorn {

// One native drawing of a board: the definition, the data side of the drawing and the
// interaction hooks its views may call. A plain value, copied freely; copies share the
// drawing's caches.
//
// Node trees and templates name values by path: "board.<key>" (a board value), "kind",
// "kind.title", "kind.icon", "at", "at.ago", "images", or a row value's key. Every operation
// taking a row takes it optionally (null: no row); a path that needs a row then reads as
// absent. Operations taking a node value take it optionally too (null: the key is missing).
struct DefContext
{
    BoardDefinition def;
    DefQueryContext q;

    // The hooks. The player fills them with inert values: actions do nothing, tests answer
    // false, view builders give an empty view.
    std::function<void(const DefRow &)> openRow = [](const DefRow &) {};
    std::function<void(const std::optional<QString> &kind)> openForm = [](const std::optional<QString> &) {};
    std::function<void(const DefRow &, const JSONValue::Object &values)> setFields
        = [](const DefRow &, const JSONValue::Object &) {};
    std::function<void(const DefRow &, const DefField &)> ask = [](const DefRow &, const DefField &) {};
    std::function<void(const DefRow &)> editAttention = [](const DefRow &) {};
    std::function<bool(const DefRow &)> isPinned = [](const DefRow &) { return false; };
    std::function<bool(const DefRow &)> isChanged = [](const DefRow &) { return false; };
    std::function<View(const DefRow &)> rowMarks = [](const DefRow &) { return View(); };
    std::function<View(const DefRow &)> rowMenu = [](const DefRow &) { return View(); };
    // Rows are drawn inside day sections (date badges are then blank).
    bool daySection = false;

    // The raw value of a path; a null value counts as absent.
    std::optional<JSONValue> value(const QString &path, const DefRow *row) const;
    // The text a template variable shows for a path; empty when there is nothing to show.
    QString displayText(const QString &path, const DefRow *row) const;
    // The truth of a path for template sections and "if" keys: absent, empty texts, empty
    // arrays and false are false; numbers (zero included) and objects are true.
    bool isTruthy(const QString &path, const DefRow *row) const;
    // The field a path names: a board field for "board.<key>", else a field of the row's model.
    std::optional<DefField> field(const QString &path, const DefRow *row) const;

    // The text of a text-like node value: a template, or an array of templates of which the
    // first that is not blank wins.
    QString resolveText(const JSONValue *value, const DefRow *row) const;
    // The texts between U+0000 separators, each resolved and trimmed, joined with " · "; with
    // two or more plain numbers among them each number carries its field title.
    QString joinedText(const QString &text, const DefRow *row) const;
    // The value path behind a node value that is one variable (or an array of such).
    std::optional<QString> sourcePath(const JSONValue *value, const DefRow *row) const;
    // The web addresses held by the source path of a node value.
    QStringList imageURLs(const JSONValue *value, const DefRow *row) const;
    // The field a missing value may be asked for, or none.
    std::optional<DefField> askField(const JSONValue *value, const DefRow *row) const;
    // True when the value behind a tag's text is a quiet option.
    bool isQuietTag(const JSONValue *value, const DefRow *row) const;
    // The date behind a node value (the row's time when the value names no path).
    std::optional<QDateTime> dateValue(const JSONValue *value, const DefRow *row) const;
    // The node tree of a row's card, presets expanded.
    JSONValue cardTree(const DefRow &row) const;
    // A foreground colour by name ("primary", "secondary", "tertiary", "tint", "accentColor",
    // or a theme or palette colour), or none.
    std::optional<QColor> namedColor(const std::optional<QString> &name, Appearance scheme) const;

    // The expansion of a preset node through the drawing's memo; other nodes come back as
    // they are.
    JSONValue expandPreset(const JSONValue &node, const DefRow *row) const;

    // Node trees come from the server: nodes nested deeper than this draw nothing, so that
    // neither drawing nor the blank test can exhaust the stack.
    static constexpr int maxNodeDepth = 64;
    // True when a node draws nothing: not an object, failing its "if", of no known type, or a
    // container whose children are all blank. `depth` is the node's nesting level.
    bool isBlank(const JSONValue &node, const DefRow *row, int depth = 0) const;
};

// A hexadecimal colour text ("#4A90D9", "f80", "##aabbcc##") as an opaque colour; black when
// it does not read.
QColor colorFromHex(const QString &text);

} // namespace vorn
