#pragma once

#include "board/context/DefContext.h"
#include "definitions/LiveDrawing.h"
#include "protocol/NativeDeck.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace vorn {

// A fresh context for one drawing of a native deck, with one row per card (notes, in card
// order). Node views hold the context and their row by shared pointer, so that views built
// while a layout runs can still reach them; rowAt() hands out a card row that keeps the list
// alive.
struct DeckRenderContext
{
    std::shared_ptr<const DefContext> ctx;
    SharedRows rows;

    std::shared_ptr<const DefRow> rowAt(std::size_t index) const;
};

// A fresh context for one drawing of a live session, with its single empty row "live".
struct LiveRenderContext
{
    std::shared_ptr<const DefContext> ctx;
    std::shared_ptr<const DefRow> row;
};

// None when the deck has no definition, one that does not read, or no card list. The deck's
// time zone when the system knows it, else the machine's; `asOf` is the drawing's time.
std::optional<DeckRenderContext> renderContext(
    const NativeDeck &deck, const QDateTime &asOf = QDateTime::currentDateTimeUtc());
// None when the drawing's definition does not read. The tree is not looked at.
std::optional<LiveRenderContext> renderContext(
    const LiveDrawing &drawing, const QDateTime &asOf = QDateTime::currentDateTimeUtc());

} // namespace vorn
