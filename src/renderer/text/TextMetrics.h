#pragma once

#include "renderer/text/AttributedText.h"

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;

namespace vorn {

// The device text is laid out against: 72 dots per inch, so a font's point size equals its size
// in layout points, whatever device the text is painted on later.
QPaintDevice *referenceDevice();

// Where the lines of a text fall for one width: character ranges into the text.
struct LineBreaks
{
    struct Line
    {
        int start = 0;
        int end = 0; // trailing white space excluded
        double width = 0;
    };

    std::vector<Line> lines;
    // When the text had more lines than allowed, the last line is cut at `tailCut` and ends in
    // an ellipsis; its width includes the ellipsis.
    bool truncated = false;
};

// A text shaped once, on one line per paragraph, so that it can be broken into lines for any
// width by arithmetic over its advances. Measuring a text at several widths, which stacks do,
// costs one shaping in all. Used on the main thread only: positions are found on first use.
class TextMetrics
{
public:
    TextMetrics(const AttributedText &text, const QFont &font, bool strikethrough);
    ~TextMetrics();

    // Greedy breaking at line-break opportunities (anywhere between graphemes when a word is
    // wider than the line); a paragraph break always starts a new line. At most `maxLines`
    // lines (at least 1): when more would follow, the last kept line is cut to fit with "…".
    // The last few answers are kept: every tree built anew over the same text asks again.
    LineBreaks breakLines(double width, int maxLines) const;
    // The same, shared with the kept answer rather than copied.
    std::shared_ptr<const LineBreaks> sharedBreaks(double width, int maxLines) const;
    // breakLines() with no line limit at an unbounded width (a line per paragraph, unless one is
    // wider than any line may be), and the number of its lines at zero width (about one a
    // grapheme), counted no further than `atMost`. Stacks offer every text these two widths in
    // every pass; both are found once, and a text of few lines is not broken at every grapheme.
    const LineBreaks &naturalBreaks() const;
    int zeroWidthLineCount(int atMost) const;

    // A run of glyphs to draw at `offset` from a line's origin. Each run's first glyph sits at
    // x = 0 inside it, because QPainter draws a run's underline and strike-out from the point it
    // is drawn at.
    struct PlacedRun
    {
        QPointF offset;
        QGlyphRun run; // decorations cleared: QPainter misplaces them, so they are drawn apart
        bool strikeOut = false;
        bool underline = false;
        double width = 0;
    };

    // The shaped glyphs of [start, end) (one paragraph), placed so that `start` lies at x = 0 and
    // the baseline at y = ascent().
    std::vector<PlacedRun> glyphRuns(int start, int end) const;
    const std::vector<PlacedRun> &ellipsisGlyphs() const { return m_ellipsis; }

    double lineHeight() const { return m_lineHeight; }
    double ascent() const { return m_ascent; }
    double ellipsisWidth() const { return m_ellipsisWidth; }
    const QString &text() const { return m_text; }

private:
    struct Paragraph
    {
        int start;
        int end;
        std::shared_ptr<QTextLayout> layout; // the paragraph on one line
        double ascent;
    };

    const Paragraph &paragraphOf(int position) const;

    // Width of [start, end) of one paragraph, trailing white space excluded.
    double trimmedWidth(int start, int end) const;
    int trimmedEnd(int start, int end) const;
    // The line of a paragraph starting at `start`: its end, at least one grapheme on.
    int lineEnd(const Paragraph &paragraph, int start, double width) const;
    // The longest prefix of [start, end) that fits `width` with an ellipsis after it.
    int cutForEllipsis(int start, int end, double width) const;

    QString m_text;
    std::vector<Paragraph> m_paragraphs;
    // Pen position at a character boundary within its paragraph, asked of the shaped line on
    // first use: breaking a line needs it only at break opportunities.
    double x(int position) const;
    // Whether a grapheme starts at each position, found on first use (a word wider than its line
    // or a cut line needs it).
    const std::vector<bool> &graphemes() const;

    mutable std::vector<double> m_x; // NaN until known
    std::vector<bool> m_canBreak; // a line may start at this position
    mutable std::vector<bool> m_grapheme;
    LineBreaks computeBreaks(double width, int maxLines) const;

    struct KnownBreaks
    {
        double width = 0;
        int maxLines = 0;
        std::shared_ptr<const LineBreaks> breaks;
    };
    mutable std::array<std::optional<KnownBreaks>, 8> m_knownBreaks;
    mutable std::size_t m_nextKnownBreaks = 0;
    mutable std::optional<LineBreaks> m_naturalBreaks;
    // Lines counted at zero width so far, and whether that was all of them.
    mutable int m_zeroWidthLines = 0;
    mutable bool m_zeroWidthLinesComplete = false;
    double m_lineHeight = 0;
    double m_ascent = 0;
    double m_ellipsisWidth = 0;
    std::vector<PlacedRun> m_ellipsis;
};

} // namespace vorn
