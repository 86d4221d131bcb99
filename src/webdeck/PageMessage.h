#pragma once

#include "protocol/CommandEnvelope.h"
#include "protocol/Deck.h"

#include <QJsonObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <variant>

namespace vorn {

// One message the page bridge script posts, read. Its "kind" tells which: "command" (a command
// the page asks the player to run), "action" (the page's answer to one of the player's action
// requests), anything else a report of the page's own deck poll. Its numbers are read with
// pageInteger(). Reading needs nothing but the message, so that it can be tried without a page.
struct PageMessage
{
    // A command to run; its answer goes back to the page under `id`.
    struct Command
    {
        qint64 id = 0;
        CommandEnvelope command;
    };
    // The answer to the player's action request `token`: the page's list, or none.
    struct ActionAnswer
    {
        quint64 token = 0;
        std::optional<QVariantList> answer;
    };
    // The deck poll failed before any HTTP answer.
    struct DeckFailure
    {
        QString error;
    };
    // The deck poll's HTTP answer, after `ms`; the deck when the status is 200 and its body reads.
    struct DeckReport
    {
        qint64 status = 0;
        qint64 ms = 0;
        std::optional<Deck> deck;
    };

    std::variant<Command, ActionAnswer, DeckFailure, DeckReport> content;

    // None for a command message without a command that reads.
    static std::optional<PageMessage> read(const QJsonObject &message);
};

} // namespace vorn
