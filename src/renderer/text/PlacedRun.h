#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <vector>

namespace vorn {

// A run of glyphs to draw at `offset` from a line's origin. Each run's first glyph sits at x = 0
// inside it, because QPainter draws a run's underline and strike-out from the point it is drawn at.
struct PlacedRun
{
    QPointF offset;
    QGlyphRun run; // decorations cleared: QPainter misplaces them, so they are drawn apart
    bool strikeOut = false;
    bool underline = false;
    double width = 0; // of the characters' box, which a split ligature's glyph passes
};

// `runs` placed, moved by `shift`; each run's bounding box is moved with its glyphs.
std::vector<PlacedRun> placedRuns(const QList<QGlyphRun> &runs, QPointF shift);

// Whether `next` continues `run` in the same font and style, so that the two draw as one run.
bool continuesRun(const PlacedRun &run, const PlacedRun &next);
// Appends the glyphs of `next` to `run`, keeping their places.
void appendRun(PlacedRun &run, const PlacedRun &next);

} // namespace vorn
