#pragma once

#include "renderer/view/View.h"

#include <QString>
#include <functional>

namespace vorn {

// What the card player lays over its cards, sized by the card scale `scale`, and what it shows
// instead of a card when the deck has none.
struct DeckOverlays
{
    // How far the dot of a card position has the look of the shown card, from 0 (another card's)
    // to 1 (the shown one's); read when the dots are painted, so that they move with a fade.
    using DotShare = std::function<double(int position)>;

    // The paused badge (while `paused`) above the position capsule, at the bottom centre of the
    // whole area; it takes no clicks.
    static View position(int count, int index, double scale, bool paused, const DotShare &share);
    // A dot per card up to DeckPlayer::mostDots cards, else the text "n / m" of `index`, on a dark
    // capsule.
    static View dots(int count, int index, double scale, const DotShare &share);
    // One dot: dim and at its size as another card's, bright and a quarter larger as the shown
    // card's, and in between by `share`.
    static View dot(std::function<double()> share, double scale);
    static View pausedBadge(double scale);
    // The time at the top trailing corner of the whole area.
    static View clock(const QString &time, double scale);
    // The board's name and a hint, at their natural size.
    static View emptyState(const QString &boardName, QSizeF area);
};

} // namespace vorn
