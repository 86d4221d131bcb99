#pragma once

#include "renderer/text/AttributedText.h"
#include "renderer/text/PlacedRun.h"
#include "renderer/text/ShapedParagraph.h"

#include <QFont>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

// Where the lines of a text fall for one width: character ranges into the text.
struct LineBreaks
{
    struct Line
    {
        int start = 0;
        int end = 0; // trailing white space excluded
        double width = 0;
        bool hyphen = false; // broken after a soft hyphen, which shows as a hyphen at its end
    };

    std::vector<Line> lines;
    // When the text had more lines than allowed, the last line is cut at `tailCut` and ends in
    // an ellipsis; its width includes the ellipsis.
    bool truncated = false;
};

// A text shaped once, a paragraph at a time, so that it can be broken into lines for any width
// by arithmetic over the advances of its paragraphs' characters. Measuring a text at several
// widths, which stacks do, costs one shaping in all; breaking it costs time in proportion to its
// length. Used on the main thread only: positions are found on first use.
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

    // The shaped glyphs of each line of `breaks`, a cut line's "…" at its end in reading order,
    // placed so that the line's left edge lies at x = 0 and the baseline at y = ascent().
    std::vector<std::vector<PlacedRun>> glyphRuns(const LineBreaks &breaks) const;

    double lineHeight() const { return m_lineHeight; }
    double ascent() const { return m_ascent; }
    double ellipsisWidth() const { return m_ellipsisWidth; }
    const QString &text() const { return m_text; }

private:
    struct Paragraph
    {
        int start;
        int end;
        int trimmedEnd; // trailing white space excluded
        std::unique_ptr<ShapedParagraph> shaped;
    };

    // Where a line ends, and whether in a hyphen.
    struct LineEnd
    {
        int end = 0;
        bool hyphen = false;
    };

    const Paragraph &paragraphOf(int position) const;

    // Width of [start, end) of one paragraph drawn as a line, exact up to `limit`.
    double width(const Paragraph &paragraph, int start, int end, double limit) const;
    // The same with its trailing white space left out, and the hyphen of a line broken there.
    double brokenWidth(const Paragraph &paragraph, int start, int end, double limit) const;
    int trimmedEnd(int start, int end) const;
    // The line of a paragraph starting at `start`: its end, at least one grapheme on.
    LineEnd lineEnd(const Paragraph &paragraph, int start, double width) const;
    // The longest part of the paragraph from `start` that fits `width` with an ellipsis after it.
    int cutForEllipsis(const Paragraph &paragraph, int start, double width) const;
    // The last grapheme boundary after `from` up to `limit` (which counts as one) that `fits`
    // accepts, taking them in order up to the first it refuses; `from` if that is the first.
    template <typename Fits> int lastFittingGrapheme(int from, int limit, Fits fits) const;

    QString m_text;
    std::vector<Paragraph> m_paragraphs;
    // The positions inside paragraphs where a grapheme starts, ascending, found on first use (a
    // word wider than its line or a cut line needs them).
    const std::vector<int> &graphemeBoundaries() const;

    std::vector<int> m_breakOpportunities; // where a line may start inside a paragraph, ascending
    mutable std::vector<int> m_graphemeBoundaries;
    mutable bool m_graphemesFound = false;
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
    std::vector<PlacedRun> m_ellipsis; // baseline at y = ascent()
};

} // namespace vorn
