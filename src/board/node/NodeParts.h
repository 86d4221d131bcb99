#pragma once

#include "board/node/DefNodeView.h"
#include "definitions/ColorPair.h"

#include <optional>
#include <vector>

namespace vorn {

// Pieces that several node builders share or that tests check on their own.

// A colour pair of the board in the node's colour scheme.
AppearanceColor schemeColor(const ColorPair &pair, Appearance scheme);

// The optional icon and the resolved "title" of a label or button, for the caller's stack.
std::vector<View> iconLabel(const DefNodeView &view, const std::optional<QString> &icon);

// The number of an image node's addresses over its bottom-trailing corner; none below 2.
std::optional<View> imageCountBadge(qsizetype count);

// A tag's tone: its text's choice option's tone, else its "tone", else none.
std::optional<QString> tagTone(const DefNodeView &view);

// The filled stars of a rating value: the nearest whole number (halves away from zero), 0…5.
int ratingStars(double value);

// The bounds of a progress or gauge node.
struct ProgressRange
{
    double lower = 0;
    double upper = 1;
};
ProgressRange progressRange(const DefNodeView &view);
// How full the bar of `value` is within `range`, 0…1; a fraction that is not a number is full.
double progressFraction(double value, ProgressRange range);

// What a button's action object does: opens the entry form, or sets fields of the row.
void performAction(const DefContext &ctx, const DefRow *row, const JSONValue::Object &action);

} // namespace vorn
