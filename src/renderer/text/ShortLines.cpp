#include "renderer/text/ShortLines.h"

#include "renderer/text/ShapedParagraph.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Glyphs on one short line. Asking a pen position costs the part of the line before it, besides
// the part of its run before the line; 64,000 digits took 118 ms on lines of 64 glyphs and 121 ms
// on lines of 256, where painting asks fewer lines.
constexpr int glyphsPerLine = 256;
// Spaces of one run that a short line may take: a right-to-left paragraph measures each of them
// on its line, a character at a time.
constexpr int spacesPerLine = 64;

constexpr QChar softHyphen(0x00AD);
constexpr QChar wordJoiner(0x2060);
constexpr QChar zeroWidthSpace(0x200B);

// The paragraph as the engine shapes it, and the paragraph positions before which it has a
// zero-width space.
QString shapingText(const QString &text, std::vector<int> &spaceBreaks)
{
    QString shaped;
    shaped.reserve(text.size() + text.size() / spacesPerLine);
    int spaces = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The engine takes a run of spaces whole; a tab is a run of its own.
        if (isHangingSpace(c) && c != QLatin1Char('\t')) {
            if (spaces > 0 && spaces % spacesPerLine == 0) {
                spaceBreaks.push_back(int(i));
                shaped += zeroWidthSpace;
            }
            ++spaces;
        } else {
            spaces = 0;
        }
        shaped += c == softHyphen ? wordJoiner : c;
    }
    return shaped;
}

} // namespace

bool isHangingSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

ShortLines::ShortLines(const AttributedText &paragraph, const QFont &font, bool strikethrough,
    Qt::LayoutDirection direction, bool trailingSpaces)
    : m_length(int(paragraph.text.size()))
    , m_layout(shapingText(paragraph.text, m_spaceBreaks), font, referenceDevice())
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setUseDesignMetrics(true);
    // Given rather than left to the engine, which otherwise looks for the first letter that sets
    // a direction at every question, through the whole of a text of digits.
    option.setTextDirection(direction);
    if (trailingSpaces)
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats = formatsFor(paragraph, font, strikethrough);
    for (QTextLayout::FormatRange &format : formats) {
        const int end = shaped(format.start + format.length);
        format.start = shaped(format.start);
        format.length = end - format.start;
    }
    m_layout.setFormats(formats);
    m_layout.setCacheEnabled(true);

    const QString text = m_layout.text();
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLeadingIncluded(true);
        // As wide as a line of the whole paragraph was: the engine stops pen positions at a short
        // line's width, which is 131,071 points unless given.
        line.setNumColumns(glyphsPerLine, widestLine);
        // The engine leaves the spaces that end a line out of its glyph runs, while the paragraph
        // on one line draws them, under its underlines and strike-outs. A line that ends in
        // spaces is laid out again to end inside a word before them, when one of the few words
        // before them has more than one cluster.
        int columns = glyphsPerLine;
        for (int attempt = 0; attempt < 8 && columns > 1; ++attempt) {
            int end = line.textStart() + line.textLength();
            if (end == text.size() || !isHangingSpace(text.at(end - 1)))
                break;
            while (end > line.textStart() && isHangingSpace(text.at(end - 1))) {
                --end;
                --columns;
            }
            columns = std::max(1, columns - 1);
            line.setNumColumns(columns, widestLine);
        }
    }
    m_layout.endLayout();

    // A short line that starts at a zero-width space starts the paragraph position after it.
    auto spaceBreak = m_spaceBreaks.begin();
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const int start = m_layout.lineAt(i).textStart();
        while (spaceBreak != m_spaceBreaks.end()
            && *spaceBreak + int(spaceBreak - m_spaceBreaks.begin()) < start)
            ++spaceBreak;
        m_starts.push_back(start - int(spaceBreak - m_spaceBreaks.begin()));
    }

    // The one line's ascent, descent and leading are the largest of the short lines', combined as
    // the engine combines runs: the leading counts above the highest ascent it comes with.
    double ascent = m_layout.lineAt(0).ascent(), descent = 0, ascentAndLeading = ascent;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        ascent = std::max(ascent, line.ascent());
        descent = std::max(descent, line.descent());
        ascentAndLeading = std::max(ascentAndLeading, line.ascent() + line.leading());
    }
    m_ascent = ascent;
    m_height = std::ceil(ascent + descent + std::max(0.0, ascentAndLeading - ascent));
}

int ShortLines::shaped(int position) const
{
    return position
        + int(std::upper_bound(m_spaceBreaks.begin(), m_spaceBreaks.end(), position) - m_spaceBreaks.begin());
}

int ShortLines::lineAt(int position) const
{
    return int(std::upper_bound(m_starts.begin(), m_starts.end(), position) - m_starts.begin()) - 1;
}

int ShortLines::end(int line) const
{
    return line + 1 < count() ? start(line + 1) : m_length;
}

double ShortLines::cursorToX(int line, int position) const
{
    return m_layout.lineAt(line).cursorToX(shaped(position));
}

QList<QGlyphRun> ShortLines::glyphRuns(int line, int from, int to) const
{
    const QTextLine shortLine = m_layout.lineAt(line);
    // A short line that ends where a zero-width space stands ends before it.
    const int start = shaped(from),
              end = std::min(shaped(to), shortLine.textStart() + shortLine.textLength());
    return end > start ? shortLine.glyphRuns(start, end - start) : QList<QGlyphRun>();
}

double ShortLines::lineAscent(int line) const
{
    return m_layout.lineAt(line).ascent();
}

} // namespace vorn
