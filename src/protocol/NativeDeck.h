#pragma once

#include "protocol/DeckBoard.h"
#include "protocol/JSONValue.h"
#include "protocol/Result.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

// A deck answer read for native drawing: the board's definition, values, node-tree templates,
// cards and the card player's flags. Read strictly; an answer that does not read has no native
// form. Members are named after their JSON keys in lower camel case ("time_zone" is timeZone).
// Equal when every field is: texts by canonical equivalence, JSON values as JSON values, lists
// in order.
struct NativeDeck
{
    using Board = DeckBoard;

    // The design size of a card, in points.
    struct Canvas
    {
        double width = 0;
        double height = 0;
        friend bool operator==(const Canvas &a, const Canvas &b);
    };

    struct Card
    {
        QString id;
        double seconds = 0;
        // The key "template": the entry of `templates` that draws the card ("default" when missing).
        QString templateName;
        JSONValue::Object values;
        friend bool operator==(const Card &a, const Card &b);
    };

    struct Step
    {
        QString id;
        QString at;
        QString step;
        std::optional<QString> detail;
        std::optional<QString> course;
        std::optional<QString> tag;
        bool done = false;
        friend bool operator==(const Step &a, const Step &b);
    };

    // A meal's kitchen schedule, carried for a module this player does not draw.
    struct Kitchen
    {
        std::optional<QString> serveAt;
        std::optional<std::int64_t> guests;
        std::vector<Step> steps;
        friend bool operator==(const Kitchen &a, const Kitchen &b);
    };

    QString state;
    std::optional<QString> form;
    std::optional<QString> module;
    std::optional<Board> board;
    std::optional<QString> mode;
    std::optional<bool> clock;
    std::optional<bool> dots;
    std::optional<QString> timeZone;
    std::optional<QString> version;
    std::optional<Canvas> canvas;
    std::optional<JSONValue> definition;
    std::optional<JSONValue::Object> boardValues;
    std::optional<JSONValue::Object> templates;
    std::optional<std::vector<Card>> cards;
    std::optional<Kitchen> kitchen;

    // Reads the bytes of a deck answer; fails with the first problem found. A number too large
    // for a double fails the reading only in a member that is read, not in one that is ignored.
    static Result<NativeDeck, QString> read(QByteArrayView body);
    static Result<NativeDeck, QString> read(const JSONValue &document);

    friend bool operator==(const NativeDeck &a, const NativeDeck &b);
};

} // namespace vorn
