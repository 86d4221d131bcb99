#pragma once

#include "renderer/text/AttributedText.h"
#include "renderer/text/PlacedRun.h"

#include <QFont>
#include <QTextLayout>
#include <cstdint>
#include <vector>

class QPaintDevice;

namespace vorn {

// The device text is laid out against: 72 dots per inch, so a font's point size equals its size
// in layout points, whatever device the text is painted on later.
QPaintDevice *referenceDevice();

// Formats of the attributed spans over `font`.
QList<QTextLayout::FormatRange> formatsFor(const AttributedText &text, const QFont &font, bool strikethrough);

// The width of a line that never wraps: QTextLayout's fixed-point lengths overflow far below
// infinity.
constexpr double widestLine = 1.0e6;

// Lays `layout` out, its formats already set, as one line that never wraps, in the font's design
// metrics; the line lives as long as the layout.
QTextLine layOutOnOneLine(QTextLayout &layout, Qt::LayoutDirection direction = Qt::LeftToRight);

// One paragraph shaped once, answering the pen position at any character and the glyphs of any
// part as the paragraph drawn on one line would place them, in time that grows with the
// paragraph's length rather than its square.
//
// The engine answers a pen position by adding up the advances from the start of the position's
// line, and from the start of the line's first run of one script and format (at most 4,096
// characters) to the line: asked of every position of 64,000 digits on one line it took 3.1 s.
// So the paragraph is laid out in short lines of the engine, and a position is found on its short
// line and moved by where that line starts: the same sum of the same advances, in the same order,
// with the same result to the last bit (every advance is a whole number of 64ths of a point). The
// 64,000 positions then take 0.18 s.
//
// A paragraph with right-to-left characters is measured grapheme by grapheme in reading order and
// each of its lines is drawn in its own visual order.
class ShapedParagraph
{
public:
    ShapedParagraph(const AttributedText &paragraph, const QFont &font, bool strikethrough);
    ShapedParagraph(const ShapedParagraph &) = delete;
    ShapedParagraph &operator=(const ShapedParagraph &) = delete;

    // Pen position at `position` (0 to the paragraph's length); a position inside a grapheme
    // counts as the grapheme's end.
    double x(int position) const;
    // The glyphs of each of `lines` (ascending parts of the paragraph), each line placed with its
    // start at x = 0 and its baseline at y = `baseline`.
    std::vector<std::vector<PlacedRun>> glyphRuns(const std::vector<TextRange> &lines, double baseline) const;

    // Of the paragraph on one line.
    double ascent() const { return m_ascent; }
    double height() const { return m_height; }

private:
    // Positions from `start` up to the next segment's start lie on short line `line`, their pen
    // position that line's plus `shift`. A line starts a segment, and so does the position after
    // each tab inside one.
    struct Segment
    {
        int start = 0;
        int line = 0;
        double shift = 0;
    };

    void measureLines();
    void measureGraphemes();
    double tabWidth(double pen) const;
    std::vector<Segment>::const_iterator segmentAt(int position) const;
    std::vector<PlacedRun> lineGlyphs(const TextRange &line, double baseline) const;
    std::vector<PlacedRun> visualLineGlyphs(const AttributedText &line, double baseline) const;

    QTextLayout m_layout; // the paragraph in short lines
    QFont m_font;
    bool m_strikethrough = false;
    double m_ascent = 0;
    double m_height = 0;
    std::int64_t m_tabStop = 0; // 64ths of a point; 0 without tabs
    std::vector<Segment> m_segments; // left to right only
    // The pen position at each position, NaN until asked; all found at once when right-to-left
    // characters are present, and the paragraph kept to draw each line in its own order.
    mutable std::vector<double> m_positions;
    bool m_bidirectional = false;
    AttributedText m_paragraph;
};

} // namespace vorn
