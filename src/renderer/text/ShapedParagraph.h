#pragma once

#include "renderer/text/AttributedText.h"
#include "renderer/text/BidiParagraph.h"
#include "renderer/text/PlacedRun.h"

#include <QFont>
#include <QTextLayout>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class QPaintDevice;

namespace vorn {

class ShortLines;
class SoftHyphens;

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

// One paragraph shaped once, answering the width of any of its parts drawn as a line of its own
// and the glyphs of such lines, in time that grows with the paragraph's length rather than its
// square. A line measures and draws as the engine's own wrapping lays it out: its tabs stop from
// its own start, a soft hyphen shows only where it ends the line, and each line is drawn in the
// order the bidirectional algorithm gives its runs, with the glyphs the paragraph was shaped with
// (an Arabic word broken across lines keeps its joined forms).
//
// The width of a line is the sum of its characters' advances, the same in any order: a paragraph
// that reads left to right throughout takes them from the engine's pen positions as it asks for
// them; any other is measured grapheme by grapheme in reading order once.
class ShapedParagraph
{
public:
    // The part of a paragraph that a line draws.
    struct Line
    {
        int start = 0;
        int end = 0;
        bool hyphen = false; // ends in the hyphen of the soft hyphen before `end`
    };

    ShapedParagraph(const AttributedText &paragraph, const QFont &font, bool strikethrough);
    ~ShapedParagraph();
    ShapedParagraph(const ShapedParagraph &) = delete;
    ShapedParagraph &operator=(const ShapedParagraph &) = delete;

    // The width of [start, end) drawn as a line of its own, its hyphen left out. Exact up to
    // `limit`; a line wider than that may be answered with any width above it, found without
    // measuring its tabs beyond the limit, so that a paragraph of many tabs breaks in time linear
    // in its length.
    double width(int start, int end, double limit = std::numeric_limits<double>::infinity()) const;
    // The width of the hyphen that a line broken at `position` ends in, 0 when no soft hyphen is
    // before it.
    double hyphenWidth(int position) const;
    // Whether the paragraph's own direction is right to left, where its lines end on the left.
    bool isRightToLeft() const;

    // The glyphs of each of `lines` (ascending parts of the paragraph), each line placed with its
    // left edge at x = 0 and its baseline at y = `baseline`.
    std::vector<std::vector<PlacedRun>> glyphRuns(const std::vector<Line> &lines, double baseline) const;

    // Of the paragraph on one line.
    double ascent() const;
    double height() const;

private:
    // The pen position at `position` along the paragraph's short lines: the difference of two is
    // the width of the characters between them when no tab is among them.
    double x(int position) const;
    void measureInReadingOrder(const AttributedText &paragraph);
    double graphemeAdvance(int line, int start, int next, double pen) const;
    double tabWidth(double pen) const;
    // The parts of `run` that lie on one short line between tabs and soft hyphens, which draw
    // no glyphs, in reading order.
    std::vector<std::pair<int, int>> drawnParts(const BidiParagraph::Run &run) const;
    std::vector<PlacedRun> lineGlyphs(const Line &line, double baseline) const;

    QString m_text;
    std::unique_ptr<BidiParagraph> m_bidi; // none when the paragraph reads left to right throughout
    std::unique_ptr<ShortLines> m_lines;
    std::unique_ptr<SoftHyphens> m_hyphens;
    std::int64_t m_tabStop = 0; // 64ths of a point; 0 without tabs
    std::vector<int> m_tabs;
    std::vector<int> m_unseen; // tabs and soft hyphens, which draw no glyphs
    // Left to right: what moves a short line's pen positions to the paragraph's.
    std::vector<double> m_shifts;
    // The pen position at each position, NaN until asked; all found at once in a paragraph that
    // reads right to left anywhere.
    mutable std::vector<double> m_positions;
    // A line's pen after each of its tabs, as far as a line from `start` was measured.
    struct TabWalk
    {
        int start = -1;
        std::vector<double> pens;
    };
    mutable TabWalk m_tabWalk;
};

} // namespace vorn
