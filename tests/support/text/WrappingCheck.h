#pragma once

#include "renderer/text/AttributedText.h"

#include <QFont>
#include <QString>
#include <vector>

namespace vorn::testing {

// Lays `paragraph` out through the player's text metrics at `width` with at most `maxLines`
// lines, and beside it through the engine's own wrapping (a QTextLayout of the same text and
// formats, wrapped at word boundaries or anywhere), and tells where the two part:
// - the lines break at the same places, and there are as many, but for a cut last line;
// - each line measures as the engine's, and each glyph is the engine's, in the engine's font and
//   place, within 0.01 point;
// - every glyph's ink lies inside the line's measured width, but for what passes its own advance
//   (its side bearings);
// - every underline and strike-out runs under its glyphs and the spaces among them, and no
//   further;
// - a line cut for the limit fits the width and ends in "…" at its end in reading order.
// Empty when they agree.
std::vector<QString> wrappingDivergences(
    const AttributedText &paragraph, const QFont &font, double width, int maxLines);

// The paragraph's width on one line, as the engine measures it.
double naturalWidth(const AttributedText &paragraph, const QFont &font);

} // namespace vorn::testing
