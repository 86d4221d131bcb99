#include "renderer/text/TextMetrics.h"

#include "DirectionSamples.h"
#include "OneLineLayout.h"
#include "PinnedFont.h"

#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

std::vector<int> boundaries(QTextBoundaryFinder::BoundaryType type, const QString &text)
{
    std::vector<int> found;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary())
        found.push_back(int(at));
    return found;
}

// The breaking rule of one paragraph taken position by position, over the pen positions of the
// paragraph on one line: the last break opportunity whose line fits, else as many graphemes as
// fit and at least one; a line cut for the limit keeps the graphemes that fit with "…".
class BreakingInTurn
{
public:
    BreakingInTurn(const QString &text, const OneLineLayout &line, double ellipsis)
        : m_text(text)
        , m_ellipsis(ellipsis)
        , m_opportunities(boundaries(QTextBoundaryFinder::Line, text))
        , m_graphemes(boundaries(QTextBoundaryFinder::Grapheme, text))
    {
        for (int position = 0; position <= text.size(); ++position)
            m_x.push_back(line.x(position));
    }

    LineBreaks breakLines(double width, int maxLines) const
    {
        LineBreaks breaks;
        const int length = int(m_text.size());
        int start = 0;
        do {
            if (int(breaks.lines.size()) == maxLines) {
                LineBreaks::Line &last = breaks.lines.back();
                int cut = last.start;
                for (int g : graphemesAfter(last.start, length)) {
                    if (x(g) - x(last.start) + m_ellipsis > width)
                        break;
                    cut = g;
                }
                last.end = trimmedEnd(last.start, cut);
                last.width = x(last.end) - x(last.start) + m_ellipsis;
                breaks.truncated = true;
                return breaks;
            }
            const int end = lineEnd(start, width);
            const int trimmed = trimmedEnd(start, end);
            breaks.lines.push_back({ start, trimmed, x(trimmed) - x(start) });
            start = end;
        } while (start < length);
        return breaks;
    }

private:
    double x(int position) const { return m_x[std::size_t(position)]; }

    int trimmedEnd(int start, int end) const
    {
        while (end > start && m_text.at(end - 1).isSpace())
            --end;
        return end;
    }

    // The grapheme boundaries after `from` up to `limit`, which counts as one.
    std::vector<int> graphemesAfter(int from, int limit) const
    {
        std::vector<int> after;
        for (int g : m_graphemes) {
            if (g > from && g < limit)
                after.push_back(g);
        }
        if (from < limit)
            after.push_back(limit);
        return after;
    }

    int lineEnd(int start, double width) const
    {
        const int length = int(m_text.size());
        if (x(trimmedEnd(start, length)) - x(start) <= width)
            return length;
        int best = -1;
        for (int b : m_opportunities) {
            if (b <= start)
                continue;
            if (x(trimmedEnd(start, b)) - x(start) > width)
                break;
            best = b;
        }
        if (best > start)
            return best;
        const std::vector<int> after = graphemesAfter(start, length);
        int end = after.front();
        for (int g : graphemesAfter(end, length)) {
            if (x(g) - x(start) > width)
                break;
            end = g;
        }
        return end;
    }

    QString m_text;
    double m_ellipsis;
    std::vector<int> m_opportunities;
    std::vector<int> m_graphemes;
    std::vector<double> m_x;
};

} // namespace

// A long paragraph of words, long numbers, Chinese and marks breaks, at every width and limit,
// where taking each position in turn breaks it, with the same widths to the last bit.
TEST(TextMetrics, BreaksALongParagraphWhereTakingEachPositionInTurnWould)
{
    const QFont font = pinnedFont();
    const QString text = QString::fromUtf8("Words and 31415926535897932384626433832795028841971 "
                                           "中文字符测试，你好。  e\u0301a\u0308 office   ")
                             .repeated(16);
    const TextMetrics metrics(AttributedText::plain(text), font, false);
    const OneLineLayout line(AttributedText::plain(text), font, false);
    const BreakingInTurn inTurn(text, line, metrics.ellipsisWidth());
    for (const double width : { 0.0, 9.0, 40.0, 150.0, 333.3, 5000.0 }) {
        for (const int maxLines : { 1, 3, 40, std::numeric_limits<int>::max() }) {
            SCOPED_TRACE(::testing::Message() << width << " " << maxLines);
            const LineBreaks breaks = metrics.breakLines(width, maxLines);
            const LineBreaks expected = inTurn.breakLines(width, maxLines);
            ASSERT_EQ(breaks.lines.size(), expected.lines.size());
            EXPECT_EQ(breaks.truncated, expected.truncated);
            for (std::size_t i = 0; i < breaks.lines.size(); ++i) {
                EXPECT_EQ(breaks.lines[i].start, expected.lines[i].start) << i;
                EXPECT_EQ(breaks.lines[i].end, expected.lines[i].end) << i;
                EXPECT_EQ(breaks.lines[i].width, expected.lines[i].width) << i;
            }
        }
    }
}

namespace {

double advance(const QGlyphRun &run, quint32 glyph)
{
    return run.rawFont().advancesForGlyphIndexes({ glyph }, QRawFont::UseDesignMetrics).value(0).x();
}

// The left and right edge of the advances of a run's glyphs from the line's left edge, the place
// of the last of them, and the edges of their ink.
struct GlyphEdges
{
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double last = -std::numeric_limits<double>::infinity();
    double inkLeft = std::numeric_limits<double>::infinity();
    double inkRight = -std::numeric_limits<double>::infinity();
};

GlyphEdges glyphEdges(const PlacedRun &placed)
{
    GlyphEdges edges;
    const QList<quint32> glyphs = placed.run.glyphIndexes();
    const QList<QPointF> positions = placed.run.positions();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const double x = placed.offset.x() + positions[i].x();
        const double width = advance(placed.run, glyphs[i]);
        // A mark has no advance of its own: its place is its base's.
        if (width > 0) {
            edges.left = std::min(edges.left, x);
            edges.right = std::max(edges.right, x + width);
            edges.last = std::max(edges.last, x);
        }
        const QRectF ink = placed.run.rawFont().boundingRect(glyphs[i]).translated(x, 0);
        if (!ink.isEmpty()) {
            edges.inkLeft = std::min(edges.inkLeft, ink.left());
            edges.inkRight = std::max(edges.inkRight, ink.right());
        }
    }
    return edges;
}

} // namespace

// Whatever the directions in a paragraph, each line draws its glyphs and their decorations inside
// the width it was measured at, each underline and strike-out runs under its own glyphs, and a
// cut line ends in "…" where it ends in reading order.
TEST(TextMetrics, DrawsEveryLineInsideTheWidthItWasMeasuredAt)
{
    const QFont font = pinnedFont();
    constexpr double slack = 0.01;
    // Ink may pass a glyph's advance by its side bearing: at most 1.02 points in these paragraphs.
    constexpr double bearing = 1.7;
    for (const DirectionSample &sample : directionSamples()) {
        const TextMetrics metrics(sample.text, font, sample.strikethrough);
        const quint32 ellipsis
            = QRawFont::fromFont(font).glyphIndexesForString(QString(QChar(0x2026))).value(0);
        const bool rightToLeft = sample.text.text.isRightToLeft();
        for (const double width : sample.widths) {
            for (const int maxLines : { 2, std::numeric_limits<int>::max() }) {
                SCOPED_TRACE(
                    ::testing::Message() << sample.name << " at " << width << ", " << maxLines << " lines");
                const LineBreaks breaks = metrics.breakLines(width, maxLines);
                const std::vector<std::vector<PlacedRun>> glyphs = metrics.glyphRuns(breaks);
                ASSERT_EQ(glyphs.size(), breaks.lines.size());
                for (std::size_t i = 0; i < glyphs.size(); ++i) {
                    SCOPED_TRACE(i);
                    const double lineWidth = breaks.lines[i].width;
                    EXPECT_GE(lineWidth, 0);
                    double left = std::numeric_limits<double>::infinity(), right = -left;
                    for (const PlacedRun &run : glyphs[i]) {
                        const GlyphEdges edges = glyphEdges(run);
                        left = std::min(left, edges.left);
                        right = std::max(right, edges.right);
                        // The last glyph of a line keeps its kerning against the next one's first,
                        // as in the engine's own wrapping: its advance may pass the line.
                        EXPECT_GE(edges.left, -slack);
                        EXPECT_LT(edges.last, lineWidth);
                        EXPECT_GE(edges.inkLeft, -bearing);
                        EXPECT_LE(edges.inkRight, lineWidth + bearing);
                        if ((run.underline || run.strikeOut)
                            && !(run.run.flags() & QGlyphRun::SplitLigature)) {
                            EXPECT_NEAR(run.offset.x(), edges.left, slack);
                            EXPECT_NEAR(run.offset.x() + run.width, edges.right, slack);
                        }
                    }
                    if (breaks.truncated && i + 1 == glyphs.size()) {
                        // The "…" stands at the end in reading order: on the left of a paragraph
                        // that reads from right to left.
                        const PlacedRun &end = rightToLeft ? glyphs[i].front() : glyphs[i].back();
                        const quint32 drawn
                            = rightToLeft ? end.run.glyphIndexes().front() : end.run.glyphIndexes().back();
                        EXPECT_EQ(drawn, ellipsis);
                        EXPECT_NEAR(rightToLeft ? left : right, rightToLeft ? 0 : lineWidth, slack);
                    }
                }
            }
        }
    }
}
