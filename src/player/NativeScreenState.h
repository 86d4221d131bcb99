#pragma once

#include "definitions/LiveDrawing.h"
#include "protocol/Deck.h"
#include "protocol/NativeDeck.h"

#include <QString>
#include <optional>

namespace vorn {

// What the native screen shows, written by its deck poll loop and its live-session handling.
// Whenever `live` is none, `drawing` is none too.
struct NativeScreenState
{
    // The last deck taken by the poll loop.
    std::optional<Deck> deck;
    // That deck read as a native deck; only for an "assigned" deck that reads as one.
    std::optional<NativeDeck> native;
    // The description of the last failed deck call, until the next deck arrives.
    std::optional<QString> error;
    // The live session in progress.
    std::optional<Deck::Live> live;
    // What the live view draws.
    std::optional<LiveDrawing> drawing;

    friend bool operator==(const NativeScreenState &, const NativeScreenState &) = default;
};

} // namespace vorn
