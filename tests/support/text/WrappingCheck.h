#pragma once

#include "renderer/text/AttributedText.h"

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

namespace vorn {
class TextMetrics;
}

namespace vorn::testing {

// Lays `paragraph` out through the player's text metrics at `width` with at most `maxLines`
// lines, and beside it through the engine's own wrapping (a QTextLayout of the same text and
// formats, wrapped at word boundaries or anywhere), and tells where the two part:
// - the lines break at the same places, and there are as many, but for a cut last line;
// - each line keeps the breakable spaces it ends in where the engine keeps them: its text ends
//   before them, and it ends, spaces included, where the engine's line does;
// - each line measures as the engine's, and each glyph is the engine's, in the engine's font and
//   place, within 0.01 point (a box drawn where no font has a character is of no font);
// - every glyph's ink lies inside the line's measured width, but for what passes its own advance
//   (its side bearings; all of a combining mark's), and for what the last glyph of a line passes
//   it by the kerning it keeps against the next line's first, as the engine shapes a paragraph
//   whole;
// - every underline and strike-out runs where the engine's painter draws it: under its runs,
//   glyphs and spaces;
// - a line cut for the limit fits the width and ends in "…" at its end in reading order.
// Empty when they agree. Measuring ink leaves the engine's later layouts as they were.
//
// Where the engine is wrong, the player's way is kept, and the engine is taken as the player
// takes it:
// - the engine's lines are taken last first, from a layout that keeps its shaping: it shows the
//   hyphen of a soft hyphen that ends a line by making its glyph printable for good, which moves
//   a later line that starts in the same run by the hyphen's advance; and without its shaping kept
//   it places what follows a tab on a right-to-left line otherwise the first time it draws it;
// - each line is taken once, and drawn once: after its first take has shown the hyphen of the
//   soft hyphen it ends in, the engine may set a tab on the same line a hyphen's advance further
//   (a line that starts inside a run of emoji begun on the line before);
// - a line measures as wide as the engine draws it where that is wider than the engine measured
//   it: its painter sets a tab from elsewhere than its wrapping did, and shows the hyphen of a
//   soft hyphen that ends a line whether or not its wrapping counted it;
// - glyphs lie where the engine's painter draws them: where fallback fonts split an item, the
//   engine's glyph runs move each run after the first by the advances of the glyphs it hides
//   before it (a soft hyphen, a carriage return), and give each the box of the whole item.
//
// One paragraph's metrics serve every width asked of them, one after another, as a text's do.
class WrappingCheck
{
public:
    WrappingCheck(AttributedText paragraph, const QFont &font);
    ~WrappingCheck();

    std::vector<QString> divergences(double width, int maxLines) const;

private:
    AttributedText m_paragraph;
    QFont m_font;
    std::unique_ptr<const TextMetrics> m_metrics;
};

// The paragraph's width on one line, as the engine measures it.
double naturalWidth(const AttributedText &paragraph, const QFont &font);

} // namespace vorn::testing
