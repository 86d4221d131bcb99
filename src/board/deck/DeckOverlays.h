#pragma once

#include "renderer/view/View.h"

#include <QString>

namespace vorn {

// What the card player lays over its cards, sized by the card scale `scale`, and what it shows
// instead of a card when the deck has none.
struct DeckOverlays
{
    // The paused badge (while `paused`) above the position capsule, at the bottom centre of the
    // whole area; it takes no clicks.
    static View position(int count, int index, double scale, bool paused);
    // A dot per card up to DeckPlayer::mostDots cards, else the text "n / m", on a dark capsule.
    static View dots(int count, int index, double scale);
    static View dot(bool shown, double scale);
    static View pausedBadge(double scale);
    // The time at the top trailing corner of the whole area.
    static View clock(const QString &time, double scale);
    // The board's name and a hint, at their natural size.
    static View emptyState(const QString &boardName, QSizeF area);
};

} // namespace vorn
