#pragma once

#include "protocol/CommandEnvelope.h"
#include "protocol/DeckBoard.h"
#include "protocol/JSONValue.h"
#include "protocol/Result.h"

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace vorn {

// The screen server's answer to what this screen should show now: its state, the pairing code,
// the owner's message, the board with its cards, the commands to run and the live session.
// Read strictly: only "state" is required, a null member means no value, and a member of the
// wrong type fails the whole deck. Members are named after their JSON keys in lower camel case.
// Equal when every field is: texts by canonical equivalence, lists in order.
struct Deck
{
    using Board = DeckBoard;

    struct Card
    {
        QString id;
        std::optional<double> seconds;
        friend bool operator==(const Card &a, const Card &b);
    };

    // A live session in progress; `doc` is the JSON text of its drawing.
    struct Live
    {
        QString session;
        QString by;
        QString until;
        std::optional<QString> doc;
        friend bool operator==(const Live &a, const Live &b);
    };

    QString state;
    std::optional<QString> code;
    std::optional<QString> expiresAt;
    std::optional<QString> owner;
    std::optional<QString> device;
    std::optional<QString> message;
    std::optional<Board> board;
    std::optional<QString> scene;
    std::optional<QString> mode;
    std::optional<QString> version;
    std::optional<std::vector<Card>> cards;
    std::optional<QString> page;
    std::optional<QString> form;
    std::optional<QString> module;
    std::optional<std::vector<CommandEnvelope>> commands;
    std::optional<Live> live;

    // Reads the bytes of a deck answer; fails with the first problem found. A number too large
    // for a double reads as null inside a command's arguments and fails the deck elsewhere.
    static Result<Deck, QString> read(QByteArrayView body);
    static Result<Deck, QString> read(const JSONValue &document);

    friend bool operator==(const Deck &a, const Deck &b);
};

} // namespace vorn
