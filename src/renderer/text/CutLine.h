#pragma once

#include "renderer/text/AttributedText.h"
#include "renderer/text/PlacedRun.h"

#include <QFont>
#include <vector>

namespace vorn {

// The last line that a line limit keeps of a text that goes on: as much of its paragraph from the
// line's start as fits before "…", laid out on its own as the engine lays out a text cut short, so
// that a word cut in two ends in the form it takes at an end.
class CutLine
{
public:
    CutLine(const AttributedText &paragraph, Qt::LayoutDirection direction, const QFont &font,
        bool strikethrough);

    struct Cut
    {
        int end = 0; // white space before the cut left out
        double width = 0;
    };
    // The longest part of whole graphemes from `start` up to `fitting` at most, at least none,
    // that is no wider than `room` on its own.
    Cut cut(int start, int fitting, double room) const;
    // The glyphs of [start, end) laid out on their own on one line, its left edge at x = 0 and
    // its baseline at y = `baseline`.
    std::vector<PlacedRun> glyphRuns(int start, int end, double baseline) const;

private:
    double widthAlone(int start, int end) const;

    const AttributedText &m_paragraph;
    Qt::LayoutDirection m_direction;
    QFont m_font;
    bool m_strikethrough;
};

} // namespace vorn
