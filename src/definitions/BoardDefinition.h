#pragma once

#include "definitions/ColorPair.h"
#include "definitions/DefModel.h"
#include "definitions/DefTheme.h"
#include "definitions/RecordsType.h"
#include "protocol/JSONValue.h"

#include <QString>
#include <optional>
#include <vector>

namespace vorn {

// A board's declarative description, read tolerantly from a definition document.
struct BoardDefinition
{
    struct Views
    {
        std::optional<JSONValue> board;
        std::optional<JSONValue> card;
        std::optional<JSONValue> detail;
        std::optional<JSONValue> form;
        // The board view's "toolbar" array; empty otherwise.
        std::vector<JSONValue> toolbar;

        static Views fromJSON(const JSONValue *json);

        friend bool operator==(const Views &, const Views &) = default;
    };

    QString id;
    qint64 version = 1;
    QString title = QStringLiteral("Board");
    QString noun = QStringLiteral("item");
    QString icon = QStringLiteral("layout-grid");
    // As written, also when it names no colour (the colours are then those of "blue").
    QString accentName = QStringLiteral("blue");
    ColorPair accent;
    ColorPair accentText;
    DefTheme theme;
    DefModel model;
    Views views;
    // A JSON null here is a sample that is null, not a missing one.
    std::optional<JSONValue> sample;
    std::vector<JSONValue> widgets;
    // Derived from the rest once reading is done; none when the derivation fails.
    std::optional<RecordsType> recordsType;

    // None when the document is not an object or has no "data" object; everything else that is
    // missing or mistyped takes its default.
    static std::optional<BoardDefinition> fromJSON(const JSONValue &json);

    // The records-type description of this definition.
    std::optional<RecordsType> makeRecordsType() const;
};

} // namespace vorn
