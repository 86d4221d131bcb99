#pragma once

#include "Fixtures.h"
#include "JSONTestSupport.h"
#include "QStringPrinting.h"
#include "board/Board.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace vorn::test {

// The fixture board of tests/board/data: "definition.json" (a sleep log with board, notes and
// card-view fields) and "deck.json" (a native deck of it with the cards "monday", full of
// values; "tuesday", a few; and "blank", none).
inline JSONValue boardDefinition()
{
    return fixture(QStringLiteral("definition.json"));
}

// The fixture deck with the fixture definition, or with `definition` when given.
inline NativeDeck boardDeck(std::optional<JSONValue> definition = boardDefinition())
{
    JSONValue::Object document = *fixture(QStringLiteral("deck.json")).object();
    if (definition)
        document.insert_or_assign(QStringLiteral("definition"), *definition);
    auto deck = NativeDeck::read(JSONValue(std::move(document)));
    EXPECT_TRUE(deck.ok()) << (deck.ok() ? QString() : deck.error()).toStdString();
    return deck.ok() ? deck.value() : NativeDeck {};
}

// The time every fixture drawing is made at.
inline QDateTime boardTime()
{
    return QDateTime(QDate(2024, 3, 6), QTime(12, 0), QTimeZone::utc());
}

// A render context of the fixture deck, labels in en_US.
inline DeckRenderContext boardContext(const NativeDeck &deck = boardDeck())
{
    std::optional<DeckRenderContext> rendered = renderContext(deck, boardTime());
    EXPECT_TRUE(rendered.has_value());
    if (!rendered)
        return {};
    auto ctx = std::make_shared<DefContext>(*rendered->ctx);
    ctx->q.format = DefFormat(QStringLiteral("en_US"), ctx->q.format.timeZone);
    rendered->ctx = std::move(ctx);
    return *rendered;
}

// The view of a node (a JSON literal) for the fixture card at `card` (none: no row).
inline DefNodeView boardNodeView(const JSONValue &node, std::optional<std::size_t> card = 0,
    Appearance scheme = Appearance::Light, const DeckRenderContext &rendered = boardContext())
{
    return DefNodeView { node, card ? rendered.rowAt(*card) : nullptr, rendered.ctx, scheme };
}

} // namespace vorn::test
