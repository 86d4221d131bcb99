#include "renderer/text/WrappedParagraph.h"

#include "renderer/text/EngineLayout.h"

#include <QFontInfo>
#include <algorithm>
#include <climits>
#include <cmath>

namespace vorn {

namespace {

constexpr QChar zeroWidthJoiner(0x200D);

// Whether `c` may belong to the grapheme of the character before it: a mark, a joiner, a format
// character, or half of a character outside the first plane (an emoji modifier, a tag).
bool mayExtendAGrapheme(QChar c)
{
    return c.isMark() || c.category() == QChar::Other_Format || c.isSurrogate();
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
    m_natural = measured();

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
    const bool held = width == m_laidOutWidth && (m_laidOutWhole || m_layout.lineCount() >= maxLines);
    if (held && !m_hyphenShown)
        return;
    // Lines made again from the start keep the paragraph's shaping, which a new layout would
    // shape anew: 2.3 times the time for a screen of new texts. A hyphen the engine showed stays
    // shown in the shaping, so then the layout is new.
    const bool reshape = m_layout.lineCount() == 0 || m_hyphenShown;
    if (reshape)
        m_layout.beginLayout();
    else
        m_layout.clearLayout();
    m_hyphenShown = false;
    if (!fillLines(width, maxLines) && !reshape) {
        // An engine built to check its callers makes no line outside a layout.
        m_layout.beginLayout();
        fillLines(width, maxLines);
        m_layout.endLayout();
    } else if (reshape) {
        m_layout.endLayout();
    }
    m_laidOutWidth = width;
    m_mostLines = std::max(m_mostLines, m_layout.lineCount());
}

bool WrappedParagraph::fillLines(double width, int maxLines) const
{
    const int length = int(m_paragraph.text.size());
    int start = 0;
    m_laidOutWhole = false;
    while (m_layout.lineCount() < maxLines) {
        QTextLine line = m_layout.createLine();
        // No line after the last.
        if (!line.isValid()) {
            m_laidOutWhole = true;
            break;
        }
        line.setLeadingIncluded(true);
        m_layout.setTextOption(lineOption(line, width));
        line.setLineWidth(width);
        start = line.textStart() + line.textLength();
    }
    m_laidOutWhole = m_laidOutWhole || start >= length;
    return m_layout.lineCount() > 0;
}

QTextLine WrappedParagraph::takenLine(int index) const
{
    const QTextLine line = m_layout.lineAt(index);
    // The engine shows the hyphen of a soft hyphen that ends a line by making its glyph printable
    // for good, which moves the glyphs of a later line that starts in the same run by the
    // hyphen's advance: lines are taken last first, and the paragraph is laid out afresh before
    // they are taken again.
    const int end = line.textStart() + line.textLength();
    m_hyphenShown = m_hyphenShown || endsInSoftHyphen(line.textStart(), end);
    return line;
}

int WrappedParagraph::endBeforeSpaces(int start, int end) const
{
    while (end > start && isBreakableSpace(m_paragraph.text.at(end - 1)))
        --end;
    return end;
}

int WrappedParagraph::endBeforeTrailingWhite(int start, int end) const
{
    const QString &text = m_paragraph.text;
    int before = end;
    bool spaced = false;
    while (before > start) {
        const QChar c = text.at(before - 1);
        const bool afterJoiner = before - 1 > start && text.at(before - 2) == zeroWidthJoiner;
        if (c == softHyphen || (!isBreakableSpace(c) && !mayExtendAGrapheme(c) && !afterJoiner))
            break;
        spaced = spaced || isBreakableSpace(c);
        --before;
    }
    return spaced ? before : end;
}

bool WrappedParagraph::endsInSoftHyphen(int start, int end) const
{
    end = endBeforeTrailingWhite(start, end);
    return end > start && m_paragraph.text.at(end - 1) == softHyphen;
}

std::size_t WrappedParagraph::linesBytes() const
{
    // Measured in Release: the engine's line takes 44 bytes in a list that doubles its room as it
    // grows and never gives it back, from 44 to 88 bytes a line the engine has held.
    constexpr std::size_t engineLine = 66;
    const std::size_t kept = m_measured.lines.capacity() + m_natural.lines.capacity();
    return engineLine * std::size_t(m_mostLines) + sizeof(Line) * kept;
}

WrappedParagraph::Lines WrappedParagraph::measured() const
{
    Lines measured;
    measured.whole = m_laidOutWhole;
    measured.lines.resize(std::size_t(m_layout.lineCount()));
    for (int i = m_layout.lineCount() - 1; i >= 0; --i) {
        const QTextLine line = m_layout.lineAt(i);
        const int end = endBeforeSpaces(line.textStart(), line.textStart() + line.textLength());
        measured.lines[std::size_t(i)] = { line.textStart(), end, width(i) };
    }
    return measured;
}

double WrappedParagraph::width(int index) const
{
    // The engine's painter may draw a line wider than its wrapping measured it: it sets a tab from
    // where it finds the pen, which a tab after the start of a run begun on an earlier line or
    // among right-to-left runs puts elsewhere, and it shows the hyphen of a soft hyphen that ends
    // a line whether or not the wrapping counted it. Such a line measures as wide as it is drawn.
    const QTextLine line = m_layout.lineAt(index);
    const int end = line.textStart() + line.textLength();
    const auto tab = std::lower_bound(m_tabs.begin(), m_tabs.end(), line.textStart());
    const bool holdsTab = tab != m_tabs.end() && *tab < end;
    double width = line.naturalTextWidth();
    if (!holdsTab && !endsInSoftHyphen(line.textStart(), end))
        return width;
    const double left = line.naturalTextRect().left();
    for (const QGlyphRun &run : takenLine(index).glyphRuns())
        width = std::max(width, run.boundingRect().right() - left);
    return width;
}

WrappedParagraph::Lines WrappedParagraph::lines(double width, int maxLines) const
{
    maxLines = std::max(1, maxLines);
    width = wrapWidth(width);
    if (width == widestLine)
        return atMost(m_natural, maxLines);
    if (!(width == m_measuredWidth && (m_measured.whole || int(m_measured.lines.size()) >= maxLines))) {
        layOut(width, maxLines);
        m_measured = measured();
        m_measuredWidth = width;
    }
    return atMost(m_measured, maxLines);
}

WrappedParagraph::Lines WrappedParagraph::atMost(const Lines &lines, int maxLines)
{
    Lines kept = lines;
    if (int(kept.lines.size()) > maxLines) {
        kept.lines.resize(std::size_t(maxLines));
        kept.whole = false;
    }
    return kept;
}

QTextOption WrappedParagraph::lineOption(QTextLine &line, double width) const
{
    const auto firstBreak = [&] {
        const int lineEnd = endAtNoWidth(m_layout, line, m_direction);
        return WideWords::FirstWord { lineEnd, line.naturalTextWidth() };
    };
    return engineOption(m_direction,
        m_wideWords.startsWiderLine(line.textStart(), width, firstBreak)
            ? QTextOption::WrapAnywhere
            : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

int WrappedParagraph::fittingEnd(double width, int index, double room) const
{
    width = wrapWidth(width);
    layOut(width, index + 1);
    QTextLine line = m_layout.lineAt(index);
    m_layout.setTextOption(engineOption(m_direction, QTextOption::WrapAnywhere));
    line.setLineWidth(std::max(0.0, room));
    const int fitting = line.textStart() + line.textLength();
    // The line as it was, so that the engine holds the lines of `width` again.
    m_layout.setTextOption(lineOption(line, width));
    line.setLineWidth(width);
    return fitting;
}

std::vector<std::vector<PlacedRun>> WrappedParagraph::glyphRuns(
    double width, int count, double baseline) const
{
    layOut(wrapWidth(width), count);
    std::vector<std::vector<PlacedRun>> lines(std::size_t(std::clamp(count, 0, m_layout.lineCount())));
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        const QTextLine line = takenLine(i);
        lines[std::size_t(i)]
            = placedRuns(line, QPointF(-line.naturalTextRect().left(), baseline - line.ascent()));
    }
    return lines;
}

} // namespace vorn
