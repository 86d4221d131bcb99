#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QTextLine>
#include <vector>

namespace vorn {

// A run of glyphs to draw at `offset` from a line's origin: the left edge of the characters it
// draws, whichever way they read, which is where its underline and strike-out start.
struct PlacedRun
{
    QPointF offset;
    QGlyphRun run; // decorations cleared: QPainter misplaces them, so they are drawn apart
    bool strikeOut = false;
    bool underline = false;
    double width = 0; // of the characters' box, which a split ligature's glyph passes
};

// The glyph runs of `line` where the engine's painter draws them, moved by `shift`; each run's
// bounding box is moved with its glyphs.
std::vector<PlacedRun> placedRuns(const QTextLine &line, QPointF shift);

// Whether `next` continues `run` in the same font and style, so that the two draw as one run.
bool continuesRun(const PlacedRun &run, const PlacedRun &next);
// Appends the glyphs of `next`, which lies right of `run`, to `run`, keeping their places.
void appendRun(PlacedRun &run, const PlacedRun &next);
// Appends `runs` to `line`, joining the first of them to the line's last run when it continues it.
void appendRuns(std::vector<PlacedRun> &line, std::vector<PlacedRun> runs);

} // namespace vorn
