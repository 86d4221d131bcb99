#pragma once

#include "protocol/NativeDeck.h"
#include "renderer/view/View.h"

namespace vorn {

// The native card player's place on the screen. Until boards are drawn natively it names the
// board and counts its cards, filling the area it is given.
struct DeckPlayer
{
    NativeDeck deck;

    View body() const;
};

} // namespace vorn
