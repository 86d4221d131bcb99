#include "renderer/text/TextMetrics.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace vorn {

namespace {

constexpr double unboundedWidth = std::numeric_limits<double>::infinity();

// The first of [first, last) that `accepts` refuses, where it accepts everything before some point
// and nothing after. Pen positions grow along a paragraph, so whether a line up to a position fits
// is such a test: doubling a step from `first` and then halving it asks about a number of
// positions that grows with the logarithm of the line's length rather than with the length. 64,000
// digits broken for a card ask the engine 17,500 pen positions this way instead of 64,000.
template <typename Iterator, typename Accepts>
Iterator firstRefused(Iterator first, Iterator last, Accepts accepts)
{
    for (std::ptrdiff_t step = 1; first != last; step *= 2) {
        const Iterator probe = first + (std::min(step, std::ptrdiff_t(last - first)) - 1);
        if (!accepts(*probe))
            return std::partition_point(first, probe, accepts);
        first = std::next(probe);
    }
    return last;
}

bool isParagraphBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

struct Ellipsis
{
    double width = 0;
    double ascent = 0;
    std::vector<PlacedRun> glyphs; // baseline at y = 0
};

// The "…" of a font, shaped once per font: shaping it for every text cost about a tenth of a
// screen of new texts.
std::shared_ptr<const Ellipsis> ellipsisOf(const QFont &font, bool strikethrough)
{
    static std::mutex lock;
    static std::map<QString, std::shared_ptr<const Ellipsis>> known;
    const QString key = font.key() + (strikethrough ? QLatin1Char('s') : QLatin1Char('-'));
    std::lock_guard guard(lock);
    auto &ellipsis = known[key];
    if (!ellipsis) {
        const AttributedText text = AttributedText::plain(QString(QChar(0x2026)));
        QTextLayout layout(text.text, font, referenceDevice());
        layout.setFormats(formatsFor(text, font, strikethrough));
        const QTextLine line = layOutOnOneLine(layout);
        ellipsis = std::make_shared<const Ellipsis>(
            Ellipsis { line.naturalTextWidth(), line.ascent(), placedRuns(line.glyphRuns(), QPointF(0, 0)) });
    }
    return ellipsis;
}

} // namespace

TextMetrics::TextMetrics(const AttributedText &text, const QFont &font, bool strikethrough)
    : m_text(text.text)
{
    const int length = int(m_text.size());

    std::vector<TextRange> ranges;
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && !isParagraphBreak(m_text.at(i)))
            continue;
        ranges.push_back({ start, i });
        start = i + 1;
    }

    const std::vector<AttributedText> parts = splitText(text, ranges);
    for (std::size_t p = 0; p < ranges.size(); ++p) {
        const AttributedText &part = parts[p];
        const TextRange range = ranges[p];
        auto shaped = std::make_unique<ShapedParagraph>(part, font, strikethrough);
        m_lineHeight = std::max(m_lineHeight, shaped->height());
        m_ascent = std::max(m_ascent, shaped->ascent());
        QTextBoundaryFinder lineBreaks(QTextBoundaryFinder::Line, part.text);
        for (qsizetype at = lineBreaks.toNextBoundary(); at > 0 && at < part.text.size();
             at = lineBreaks.toNextBoundary())
            m_breakOpportunities.push_back(range.start + int(at));
        m_paragraphs.push_back(
            { range.start, range.end, trimmedEnd(range.start, range.end), std::move(shaped) });
    }

    const std::shared_ptr<const Ellipsis> ellipsis = ellipsisOf(font, strikethrough);
    m_ellipsisWidth = ellipsis->width;
    m_ellipsis = ellipsis->glyphs;
    for (PlacedRun &glyphs : m_ellipsis)
        glyphs.offset.ry() += m_ascent - ellipsis->ascent;
}

TextMetrics::~TextMetrics() = default;

const TextMetrics::Paragraph &TextMetrics::paragraphOf(int position) const
{
    auto it = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), position,
        [](int value, const Paragraph &paragraph) { return value < paragraph.start; });
    return *std::prev(it);
}

std::vector<std::vector<PlacedRun>> TextMetrics::glyphRuns(const LineBreaks &breaks) const
{
    std::vector<std::vector<PlacedRun>> glyphs;
    glyphs.reserve(breaks.lines.size());
    // A paragraph gets all its lines at once, which share out its styled spans in one pass.
    for (std::size_t i = 0; i < breaks.lines.size();) {
        const Paragraph &paragraph = paragraphOf(breaks.lines[i].start);
        std::vector<ShapedParagraph::Line> lines;
        for (; i < breaks.lines.size() && breaks.lines[i].start <= paragraph.end; ++i) {
            const LineBreaks::Line &line = breaks.lines[i];
            lines.push_back({ line.start - paragraph.start, std::max(line.start, line.end) - paragraph.start,
                line.hyphen });
        }
        for (std::vector<PlacedRun> &line : paragraph.shaped->glyphRuns(lines, m_ascent))
            glyphs.push_back(std::move(line));
    }
    if (breaks.truncated) {
        // The "…" ends the cut line where it ends in reading order: on the left of a paragraph
        // that reads from right to left.
        std::vector<PlacedRun> &line = glyphs.back();
        std::vector<PlacedRun> ellipsis = m_ellipsis;
        if (paragraphOf(breaks.lines.back().start).shaped->isRightToLeft()) {
            for (PlacedRun &run : line)
                run.offset.rx() += m_ellipsisWidth;
            ellipsis.insert(
                ellipsis.end(), std::make_move_iterator(line.begin()), std::make_move_iterator(line.end()));
            line = std::move(ellipsis);
        } else {
            for (PlacedRun &run : ellipsis)
                run.offset.rx() += breaks.lines.back().width - m_ellipsisWidth;
            appendRuns(line, std::move(ellipsis));
        }
    }
    return glyphs;
}

const std::vector<int> &TextMetrics::graphemeBoundaries() const
{
    if (!m_graphemesFound) {
        m_graphemesFound = true;
        for (const Paragraph &paragraph : m_paragraphs) {
            const int length = paragraph.end - paragraph.start;
            QTextBoundaryFinder finder(
                QTextBoundaryFinder::Grapheme, QStringView(m_text).mid(paragraph.start, length));
            for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length; at = finder.toNextBoundary())
                m_graphemeBoundaries.push_back(paragraph.start + int(at));
        }
    }
    return m_graphemeBoundaries;
}

int TextMetrics::trimmedEnd(int start, int end) const
{
    while (end > start && m_text.at(end - 1).isSpace())
        --end;
    return end;
}

double TextMetrics::width(const Paragraph &paragraph, int start, int end, double limit) const
{
    return paragraph.shaped->width(start - paragraph.start, end - paragraph.start, limit);
}

double TextMetrics::brokenWidth(const Paragraph &paragraph, int start, int end, double limit) const
{
    const double hyphen = end < paragraph.end ? paragraph.shaped->hyphenWidth(end - paragraph.start) : 0;
    return width(paragraph, start, trimmedEnd(start, end), limit) + hyphen;
}

template <typename Fits> int TextMetrics::lastFittingGrapheme(int from, int limit, Fits fits) const
{
    if (from >= limit)
        return from;
    const std::vector<int> &boundaries = graphemeBoundaries();
    const auto first = std::upper_bound(boundaries.begin(), boundaries.end(), from);
    const auto last = std::lower_bound(first, boundaries.end(), limit);
    const auto refused = firstRefused(first, last, fits);
    if (refused == last && fits(limit))
        return limit;
    return refused == first ? from : *std::prev(refused);
}

TextMetrics::LineEnd TextMetrics::lineEnd(const Paragraph &paragraph, int start, double width) const
{
    if (this->width(paragraph, start, std::max(start, paragraph.trimmedEnd), width) <= width)
        return { paragraph.end, false };
    const auto first = std::upper_bound(m_breakOpportunities.begin(), m_breakOpportunities.end(), start);
    const auto last = std::lower_bound(first, m_breakOpportunities.end(), paragraph.end);
    const auto refused = firstRefused(
        first, last, [&](int at) { return brokenWidth(paragraph, start, at, width) <= width; });
    if (refused != first) {
        const int end = *std::prev(refused);
        return { end, paragraph.shaped->hyphenWidth(end - paragraph.start) > 0 };
    }
    // No word fits: break between graphemes, keeping at least one on the line.
    const std::vector<int> &boundaries = graphemeBoundaries();
    const auto next = std::upper_bound(boundaries.begin(), boundaries.end(), start);
    const int oneGrapheme = next != boundaries.end() && *next < paragraph.end ? *next : paragraph.end;
    return { lastFittingGrapheme(oneGrapheme, paragraph.end,
                 [&](int at) { return this->width(paragraph, start, at, width) <= width; }),
        false };
}

int TextMetrics::cutForEllipsis(const Paragraph &paragraph, int start, double width) const
{
    const int cut = lastFittingGrapheme(start, paragraph.end,
        [&](int at) { return !(this->width(paragraph, start, at, width) + m_ellipsisWidth > width); });
    return trimmedEnd(start, cut);
}

LineBreaks TextMetrics::breakLines(double width, int maxLines) const
{
    return *sharedBreaks(width, maxLines);
}

std::shared_ptr<const LineBreaks> TextMetrics::sharedBreaks(double width, int maxLines) const
{
    maxLines = std::max(1, maxLines);
    width = std::isfinite(width) ? std::max(0.0, width) : widestLine;
    for (const std::optional<KnownBreaks> &known : m_knownBreaks) {
        if (known && known->width == width && known->maxLines == maxLines)
            return known->breaks;
    }
    auto breaks = std::make_shared<const LineBreaks>(computeBreaks(width, maxLines));
    m_knownBreaks[m_nextKnownBreaks] = KnownBreaks { width, maxLines, breaks };
    m_nextKnownBreaks = (m_nextKnownBreaks + 1) % m_knownBreaks.size();
    return breaks;
}

LineBreaks TextMetrics::computeBreaks(double width, int maxLines) const
{
    LineBreaks breaks;
    for (std::size_t p = 0; p < m_paragraphs.size(); ++p) {
        const Paragraph &paragraph = m_paragraphs[p];
        int start = paragraph.start;
        do {
            if (int(breaks.lines.size()) == maxLines) {
                // More text follows the last line allowed: cut that line and end it with "…".
                LineBreaks::Line &last = breaks.lines.back();
                const Paragraph &lastParagraph = paragraphOf(last.start);
                last.end = cutForEllipsis(lastParagraph, last.start, width);
                last.width
                    = this->width(lastParagraph, last.start, last.end, unboundedWidth) + m_ellipsisWidth;
                last.hyphen = false;
                breaks.truncated = true;
                return breaks;
            }
            const LineEnd end = lineEnd(paragraph, start, width);
            const int trimmed = trimmedEnd(start, end.end);
            breaks.lines.push_back({ start, trimmed,
                end.hyphen ? brokenWidth(paragraph, start, end.end, unboundedWidth)
                           : this->width(paragraph, start, trimmed, unboundedWidth),
                end.hyphen });
            start = end.end;
        } while (start < paragraph.end);
    }
    return breaks;
}

const LineBreaks &TextMetrics::naturalBreaks() const
{
    if (!m_naturalBreaks)
        m_naturalBreaks = breakLines(unboundedWidth, std::numeric_limits<int>::max());
    return *m_naturalBreaks;
}

int TextMetrics::zeroWidthLineCount(int atMost) const
{
    if (m_zeroWidthLinesComplete || m_zeroWidthLines >= atMost)
        return std::min(m_zeroWidthLines, atMost);
    // Breaks as breakLines(0, no limit) does, stopping at the count asked for.
    int count = 0;
    for (const Paragraph &paragraph : m_paragraphs) {
        int start = paragraph.start;
        do {
            if (count == atMost) {
                m_zeroWidthLines = count;
                return count;
            }
            start = lineEnd(paragraph, start, 0).end;
            ++count;
        } while (start < paragraph.end);
    }
    m_zeroWidthLines = count;
    m_zeroWidthLinesComplete = true;
    return std::min(count, atMost);
}

} // namespace vorn
