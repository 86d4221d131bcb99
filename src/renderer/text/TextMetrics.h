#pragma once

#include "renderer/text/AttributedText.h"
#include "renderer/text/PlacedRun.h"
#include "renderer/text/WrappedParagraph.h"

#include <QFont>
#include <array>
#include <cstddef>
#include <functional>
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
        int end = 0; // breakable white space at its end excluded
        double width = 0;
    };

    double width = 0; // that the lines were broken at
    std::vector<Line> lines;
    // When the text had more lines than allowed, the last line is cut at `end` and ends in an
    // ellipsis; its width includes the ellipsis.
    bool truncated = false;
};

// A text wrapped a paragraph at a time by the engine's own wrapping: its lines break, measure and
// draw as the engine's. Breaking costs time in proportion to the lines laid out; the last few
// answers are kept. Used on the main thread only.
class TextMetrics
{
public:
    TextMetrics(const AttributedText &text, const QFont &font, bool strikethrough);
    ~TextMetrics();

    // The engine's wrapping at words (anywhere between graphemes when a word is wider than the
    // line); a paragraph break always starts a new line. At most `maxLines` lines (at least 1):
    // when more would follow, the last kept line is cut to fit with "…".
    LineBreaks breakLines(double width, int maxLines) const;
    // The same, shared with the kept answer rather than copied: every tree built anew over the
    // same text asks again.
    std::shared_ptr<const LineBreaks> sharedBreaks(double width, int maxLines) const;
    // breakLines() with no line limit at an unbounded width (a line per paragraph, unless one is
    // wider than any line may be), and the number of its lines at zero width (about one a
    // grapheme), counted no further than `atMost`. Stacks offer every text these two widths in
    // every pass; both are found once, and a text of few lines is not broken at every grapheme.
    const LineBreaks &naturalBreaks() const;
    int zeroWidthLineCount(int atMost) const;

    // The glyphs of each line of `breaks`, a cut line's "…" at its end in reading order, placed so
    // that the line's left edge lies at x = 0 and the baseline at y = ascent().
    std::vector<std::vector<PlacedRun>> glyphRuns(const LineBreaks &breaks) const;

    double lineHeight() const { return m_lineHeight; }
    double ascent() const { return m_ascent; }
    double ellipsisWidth() const { return m_ellipsisWidth; }
    const QString &text() const { return m_text; }
    // The memory the text holds now: its shaping, the lines the engine has laid out for it and
    // the answers kept. It grows as the text is asked for more widths, most at no width or a few
    // points wide, where a line holds a word or a grapheme.
    std::size_t estimatedBytes() const;
    // Told estimatedBytes() whenever an answer changes it: a cache that keeps the text weighs it
    // again. Set before the text is shared.
    void setWeightObserver(std::function<void(std::size_t bytes)> observer);

private:
    struct Paragraph
    {
        int start;
        int end;
        std::unique_ptr<WrappedParagraph> wrapped;
    };

    const Paragraph &paragraphOf(int position) const;
    LineBreaks computeBreaks(double width, int maxLines) const;
    // Cuts the last of `breaks` to end in "…".
    void cutLastLine(LineBreaks &breaks) const;
    std::vector<PlacedRun> cutLineGlyphs(const LineBreaks::Line &line) const;
    // Tells the observer the text's weight when it has changed since last told.
    void weighAgain() const;

    QString m_text;
    QFont m_font;
    bool m_strikethrough = false;
    std::vector<Paragraph> m_paragraphs;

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
    std::size_t m_shapingBytes = 0; // what the engine's shaping holds, lines left out
    std::function<void(std::size_t)> m_weightObserver;
    mutable std::size_t m_toldWeight = 0;
};

} // namespace vorn
