#include "renderer/text/TextMetrics.h"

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
    FontFamilies families;
    families.defaultFamily = pinnedFamily();
    const QFont font = toQFont(Font::system(17), families);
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
