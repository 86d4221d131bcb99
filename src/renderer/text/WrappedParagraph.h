#pragma once

#include "renderer/text/AttributedText.h"
#include "renderer/text/PlacedRun.h"
#include "renderer/text/WideWords.h"

#include <QFont>
#include <QTextLayout>
#include <cstddef>
#include <vector>

namespace vorn {

// One paragraph wrapped by the engine's own QTextLayout, at word boundaries or anywhere, so that
// its lines break, measure, order and draw exactly as the engine's: the bidirectional algorithm,
// tabs, soft hyphens, marks and controls are the engine's own. The engine holds the lines of one
// width at a time: another width lays the paragraph out and shapes it again, no further than the
// lines asked for. The paragraph as wide as any line, which stacks ask of every text, is kept.
class WrappedParagraph
{
public:
    struct Line
    {
        int start = 0;
        int end = 0; // before the breakable white space the line ends in
        double width = 0; // the engine's, what the ink of the last glyph passes included
    };

    struct Lines
    {
        std::vector<Line> lines;
        bool whole = true; // false when the paragraph goes on after the last of them
    };

    WrappedParagraph(AttributedText paragraph, const QFont &font, bool strikethrough);
    WrappedParagraph(const WrappedParagraph &) = delete;
    WrappedParagraph &operator=(const WrappedParagraph &) = delete;

    // The first `maxLines` (at least 1) lines of the paragraph wrapped at `width`.
    Lines lines(double width, int maxLines) const;
    // The glyphs of the first `count` of those, each line's left edge at x = 0 and its baseline at
    // y = `baseline`.
    std::vector<std::vector<PlacedRun>> glyphRuns(double width, int count, double baseline) const;

    // Where line `index` of those ends when it is laid out again to hold as many graphemes as fit
    // `room`, as the paragraph shapes them.
    int fittingEnd(double width, int index, double room) const;

    // The memory that its lines take besides its shaping: the engine keeps room for the most lines
    // it has held at once, and the lines last measured are kept.
    std::size_t linesBytes() const;

    const AttributedText &text() const { return m_paragraph; }
    Qt::LayoutDirection direction() const { return m_direction; }
    // Of the paragraph on one line.
    double ascent() const { return m_ascent; }
    double height() const { return m_height; }

private:
    // The width the engine wraps at for `width`: one line as wide as any, when the paragraph on
    // one line fits `width` with room to spare, gives the same line.
    double wrapWidth(double width) const;
    void layOut(double width, int maxLines) const;
    // Makes the lines of `width` from the start; whether the engine made any.
    bool fillLines(double width, int maxLines) const;
    // How the engine wraps `line`, about to be laid out at `width`.
    QTextOption lineOption(QTextLine &line, double width) const;
    // The lines the engine holds, and their widths.
    Lines measured() const;
    double width(int index) const;
    // Line `index`, about to be drawn or measured as drawn.
    QTextLine takenLine(int index) const;
    // `end`, or where the breakable white space that [start, end) ends in starts.
    int endBeforeSpaces(int start, int end) const;
    // Where the white space that [start, end) ends in starts, as far as the engine may count it
    // so, or `end`: the engine's line ends before its breakable spaces and what joins them, a mark
    // or a joiner on a space and all that no line may break from after a joiner (" \u200D🏳️\u200D🌈"
    // draws nothing, at no width). It shows the hyphen of a soft hyphen there. When in doubt this
    // counts such characters in: a line thought to show a hyphen is only measured as drawn, and
    // laid out afresh after it is taken.
    int endBeforeTrailingWhite(int start, int end) const;
    bool endsInSoftHyphen(int start, int end) const;
    static Lines atMost(const Lines &lines, int maxLines);

    AttributedText m_paragraph;
    Qt::LayoutDirection m_direction;
    WideWords m_wideWords;
    std::vector<int> m_tabs;
    mutable QTextLayout m_layout;
    // What the engine holds.
    mutable double m_laidOutWidth = -1;
    mutable bool m_laidOutWhole = false;
    mutable bool m_hyphenShown = false; // since it was laid out
    mutable int m_mostLines = 0; // that the engine has held at once
    mutable Lines m_measured;
    mutable double m_measuredWidth = -1;
    Lines m_natural; // the paragraph wrapped as wide as any line may be
    double m_roomToSpare = 0;
    double m_ascent = 0;
    double m_height = 0;
};

} // namespace vorn
