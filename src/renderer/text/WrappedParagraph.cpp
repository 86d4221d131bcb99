#include "renderer/text/WrappedParagraph.h"

#include "renderer/text/EngineLayout.h"

#include <QFontInfo>
#include <algorithm>
#include <climits>
#include <cmath>

namespace vorn {

namespace {

constexpr QChar softHyphen(0x00AD);

bool isBreakableSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

} // namespace

WrappedParagraph::WrappedParagraph(AttributedText paragraph, const QFont &font, bool strikethrough)
    : m_paragraph(std::move(paragraph))
    , m_direction(paragraphDirection(m_paragraph.text))
    , m_wideWords(m_paragraph, font, strikethrough, m_direction)
    , m_layout(m_paragraph.text, font, referenceDevice())
    // The ink of a line's last glyph may pass its advance, and the engine counts that in where a
    // line nears its width: a bold italic glyph's by a few points at most.
    , m_roomToSpare(2 * QFontInfo(font).pointSizeF())
{
    setSpans(m_layout, m_paragraph, strikethrough);
    for (qsizetype i = 0; i < m_paragraph.text.size(); ++i) {
        if (m_paragraph.text.at(i) == QLatin1Char('\t'))
            m_tabs.push_back(int(i));
    }
    layOut(widestLine, INT_MAX);
    m_natural = laidOutLines();

    // The one line's ascent, descent and leading are the largest of the lines', combined as the
    // engine combines runs: the leading counts above the highest ascent it comes with.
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

double WrappedParagraph::wrapWidth(double width) const
{
    const bool fitsOnOne
        = m_natural.lines.size() == 1 && m_natural.lines.front().width + m_roomToSpare <= width;
    return fitsOnOne ? widestLine : width;
}

void WrappedParagraph::layOut(double width, int maxLines) const
{
    if (width == m_laidOutWidth && (m_laidOutWhole || m_layout.lineCount() >= maxLines))
        return;
    const int length = int(m_paragraph.text.size());
    m_layout.beginLayout();
    int start = 0;
    m_laidOutWhole = false;
    while (m_layout.lineCount() < maxLines) {
        m_layout.setTextOption(engineOption(m_direction,
            m_wideWords.startsWiderLine(start, width) ? QTextOption::WrapAnywhere
                                                      : QTextOption::WrapAtWordBoundaryOrAnywhere));
        QTextLine line = m_layout.createLine();
        // No line after the last; none either once the lines of a paragraph are wider in all than
        // the engine's fixed-point lengths hold ("text too long"), where the engine stops.
        if (!line.isValid()) {
            m_laidOutWhole = true;
            break;
        }
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        start = line.textStart() + line.textLength();
    }
    m_laidOutWhole = m_laidOutWhole || start >= length;
    m_layout.endLayout();
    m_laidOutWidth = width;
}

WrappedParagraph::Lines WrappedParagraph::laidOutLines() const
{
    Lines laidOut;
    laidOut.whole = m_laidOutWhole;
    const QString &text = m_paragraph.text;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        int end = line.textStart() + line.textLength();
        while (end > line.textStart() && isBreakableSpace(text.at(end - 1)))
            --end;
        laidOut.lines.push_back({ line.textStart(), end, width(line, end) });
    }
    return laidOut;
}

double WrappedParagraph::width(const QTextLine &line, int end) const
{
    // The engine's painter may draw a line wider than its wrapping measured it: it sets a tab from
    // where it finds the pen, which a tab after the start of a run begun on an earlier line or
    // among right-to-left runs puts elsewhere, and it shows the hyphen of a soft hyphen that ends
    // a line whether or not the wrapping counted it. Such a line measures as wide as it is drawn.
    const auto tab = std::lower_bound(m_tabs.begin(), m_tabs.end(), line.textStart());
    const bool holdsTab = tab != m_tabs.end() && *tab < line.textStart() + line.textLength();
    const bool endsInHyphen = end > line.textStart() && m_paragraph.text.at(end - 1) == softHyphen;
    double width = line.naturalTextWidth();
    if (!holdsTab && !endsInHyphen)
        return width;
    const double left = line.naturalTextRect().left();
    for (const QGlyphRun &run : line.glyphRuns())
        width = std::max(width, run.boundingRect().right() - left);
    return width;
}

WrappedParagraph::Lines WrappedParagraph::lines(double width, int maxLines) const
{
    maxLines = std::max(1, maxLines);
    width = wrapWidth(width);
    Lines found;
    if (width == widestLine) {
        found = m_natural;
    } else {
        layOut(width, maxLines);
        found = laidOutLines();
    }
    if (int(found.lines.size()) > maxLines) {
        found.lines.resize(std::size_t(maxLines));
        found.whole = false;
    }
    return found;
}

std::vector<PlacedRun> WrappedParagraph::glyphRuns(double width, int index, double baseline) const
{
    layOut(wrapWidth(width), index + 1);
    if (index >= m_layout.lineCount())
        return {};
    const QTextLine line = m_layout.lineAt(index);
    return placedRuns(line.glyphRuns(), QPointF(-line.naturalTextRect().left(), baseline - line.ascent()));
}

} // namespace vorn
