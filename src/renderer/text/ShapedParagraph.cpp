#include "renderer/text/ShapedParagraph.h"

#include <QImage>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

// Glyphs on one short line. Asking a pen position costs the part of the line before it, besides
// the part of its run before the line; 64,000 digits took 118 ms on lines of 64 glyphs and 121 ms
// on lines of 256, where painting asks fewer lines.
constexpr int glyphsPerLine = 256;

// Whether the engine draws some of `text` from right to left, where pen positions along one line
// are no longer sums in reading order.
bool hasRightToLeft(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Spaces the engine hangs at the end of a line rather than starting the next one with.
bool hangs(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

QTextOption shapingOption(QTextOption::WrapMode wrap, Qt::LayoutDirection direction)
{
    QTextOption option;
    option.setWrapMode(wrap);
    option.setUseDesignMetrics(true);
    // Given rather than left to the engine, which otherwise looks for the first letter that sets
    // a direction at every question, through the whole of a text of digits.
    option.setTextDirection(direction);
    return option;
}

} // namespace

QPaintDevice *referenceDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = int(std::lround(72 / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QTextLine layOutOnOneLine(QTextLayout &layout, Qt::LayoutDirection direction)
{
    layout.setTextOption(shapingOption(QTextOption::NoWrap, direction));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(widestLine);
    line.setLeadingIncluded(true);
    layout.endLayout();
    return line;
}

QList<QTextLayout::FormatRange> formatsFor(const AttributedText &text, const QFont &font, bool strikethrough)
{
    QList<QTextLayout::FormatRange> formats;
    if (strikethrough) {
        QTextCharFormat format;
        format.setFontStrikeOut(true);
        formats.append({ 0, int(text.text.size()), format });
    }
    for (const TextSpan &span : text.spans) {
        QTextCharFormat format;
        if (span.strong)
            format.setFontWeight(std::max(int(QFont::Bold), int(font.weight())));
        if (span.emphasis)
            format.setFontItalic(true);
        if (span.code) {
            format.setFontFamilies(QStringList { QStringLiteral("monospace") });
            format.setFontStyleHint(QFont::Monospace);
            format.setFontFixedPitch(true);
        }
        if (span.strikethrough || strikethrough)
            format.setFontStrikeOut(true);
        if (!span.link.isEmpty())
            format.setFontUnderline(true);
        formats.append({ span.start, span.length, format });
    }
    return formats;
}

ShapedParagraph::ShapedParagraph(const AttributedText &paragraph, const QFont &font, bool strikethrough)
    : m_layout(paragraph.text, font, referenceDevice())
    , m_font(font)
    , m_strikethrough(strikethrough)
    , m_bidirectional(hasRightToLeft(paragraph.text))
{
    QTextOption option = shapingOption(QTextOption::WrapAnywhere,
        m_bidirectional && paragraph.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    if (m_bidirectional) {
        // Keeps the pen positions of a right-to-left line from moving by its trailing spaces.
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        m_paragraph = paragraph;
    }
    m_layout.setTextOption(option);
    m_layout.setFormats(formatsFor(paragraph, font, strikethrough));
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    const QString &text = paragraph.text;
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
            if (end == text.size() || !hangs(text.at(end - 1)))
                break;
            while (end > line.textStart() && hangs(text.at(end - 1))) {
                --end;
                --columns;
            }
            columns = std::max(1, columns - 1);
            line.setNumColumns(columns, widestLine);
        }
    }
    m_layout.endLayout();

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

    if (paragraph.text.contains(QLatin1Char('\t'))) {
        QTextLayout tab(QStringLiteral("\t"), font, referenceDevice());
        const QTextLine line = layOutOnOneLine(tab);
        m_tabStop = std::max<std::int64_t>(1, std::llround((line.cursorToX(1) - line.cursorToX(0)) * 64));
    }

    if (m_bidirectional) {
        measureGraphemes();
    } else {
        m_positions.assign(std::size_t(text.size()) + 1, std::numeric_limits<double>::quiet_NaN());
        measureLines();
    }
}

double ShapedParagraph::tabWidth(double pen) const
{
    // The engine ends a tab at the next tab stop after the pen, counted from the start of the
    // paragraph, which a short line does not know: its rule, in its units of 1/64 point, with
    // its rounded division.
    const std::int64_t at = std::llround(pen * 64), magnitude = at < 0 ? -at : at;
    const std::int64_t rounded = ((magnitude << 6) + (m_tabStop >> 1)) / m_tabStop;
    const std::int64_t quotient = at < 0 ? -rounded : rounded;
    return double(((quotient >> 6) + 1) * m_tabStop - at) / 64;
}

void ShapedParagraph::measureLines()
{
    const QString text = m_layout.text();
    double pen = 0; // at the start of the line
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const int start = line.textStart(), end = start + line.textLength();
        double shift = pen - line.cursorToX(start);
        m_segments.push_back({ start, i, shift });
        for (int at = start; at < end; ++at) {
            if (text.at(at) != QLatin1Char('\t'))
                continue;
            const double before = line.cursorToX(at) + shift;
            shift = before + tabWidth(before) - line.cursorToX(at + 1);
            m_segments.push_back({ at + 1, i, shift });
        }
        if (i + 1 < m_layout.lineCount())
            pen = line.cursorToX(end) + shift;
    }
}

void ShapedParagraph::measureGraphemes()
{
    const QString text = m_layout.text();
    m_positions.assign(std::size_t(text.size()) + 1, 0);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    double pen = 0;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const int end = line.textStart() + line.textLength();
        for (int start = line.textStart(); start < end;) {
            graphemes.setPosition(start);
            const int next = int(std::clamp<qsizetype>(graphemes.toNextBoundary(), start + 1, end));
            double advance = 0;
            if (text.at(start) == QLatin1Char('\t')) {
                advance = tabWidth(pen);
            } else if (const QList<QGlyphRun> runs = line.glyphRuns(start, next - start); !runs.isEmpty()) {
                // Each run of the engine the grapheme lies in gives all its glyph runs the box of
                // the grapheme's part of it.
                std::vector<std::pair<double, double>> boxes;
                for (const QGlyphRun &run : runs) {
                    const std::pair box(run.boundingRect().x(), run.boundingRect().width());
                    if (std::find(boxes.begin(), boxes.end(), box) == boxes.end()) {
                        boxes.push_back(box);
                        advance += box.second;
                    }
                }
            } else {
                // Trailing spaces of a short line have no glyph runs.
                advance = std::abs(line.cursorToX(next) - line.cursorToX(start));
            }
            pen += std::max(0.0, advance);
            std::fill(m_positions.begin() + start + 1, m_positions.begin() + next + 1, pen);
            start = next;
        }
    }
}

std::vector<ShapedParagraph::Segment>::const_iterator ShapedParagraph::segmentAt(int position) const
{
    return std::prev(std::upper_bound(m_segments.begin(), m_segments.end(), position,
        [](int value, const Segment &segment) { return value < segment.start; }));
}

double ShapedParagraph::x(int position) const
{
    double &known = m_positions[std::size_t(position)];
    if (std::isnan(known)) {
        const auto segment = segmentAt(position);
        known = m_layout.lineAt(segment->line).cursorToX(position) + segment->shift;
    }
    return known;
}

std::vector<std::vector<PlacedRun>> ShapedParagraph::glyphRuns(
    const std::vector<TextRange> &lines, double baseline) const
{
    std::vector<std::vector<PlacedRun>> glyphs;
    glyphs.reserve(lines.size());
    if (!m_bidirectional) {
        for (const TextRange &line : lines)
            glyphs.push_back(lineGlyphs(line, baseline));
    } else {
        for (const AttributedText &line : splitText(m_paragraph, lines))
            glyphs.push_back(visualLineGlyphs(line, baseline));
    }
    return glyphs;
}

std::vector<PlacedRun> ShapedParagraph::lineGlyphs(const TextRange &range, double baseline) const
{
    std::vector<PlacedRun> placed;
    if (range.end <= range.start)
        return placed;
    const double origin = x(range.start);
    const int length = int(m_layout.text().size());
    int lastLine = -1;
    for (auto segment = segmentAt(range.start); segment != m_segments.end() && segment->start < range.end;
         ++segment) {
        const auto next = std::next(segment);
        const int from = std::max(range.start, segment->start);
        const int to = std::min(range.end, next == m_segments.end() ? length : next->start);
        if (to <= from)
            continue;
        const QTextLine line = m_layout.lineAt(segment->line);
        std::vector<PlacedRun> runs = placedRuns(
            line.glyphRuns(from, to - from), QPointF(segment->shift - origin, baseline - line.ascent()));
        auto run = runs.begin();
        // A run cut where one short line ends goes on as one run: its underline or strike-out
        // unbroken, as on one line.
        if (segment->line != lastLine && !placed.empty() && run != runs.end()
            && continuesRun(placed.back(), *run))
            appendRun(placed.back(), *run++);
        placed.insert(placed.end(), std::make_move_iterator(run), std::make_move_iterator(runs.end()));
        lastLine = segment->line;
    }
    return placed;
}

std::vector<PlacedRun> ShapedParagraph::visualLineGlyphs(const AttributedText &line, double baseline) const
{
    if (line.text.isEmpty())
        return {};
    QTextLayout layout(line.text, m_font, referenceDevice());
    layout.setFormats(formatsFor(line, m_font, m_strikethrough));
    const QTextLine shaped = layOutOnOneLine(layout, m_layout.textOption().textDirection());
    return placedRuns(
        shaped.glyphRuns(), QPointF(-shaped.naturalTextRect().left(), baseline - shaped.ascent()));
}

} // namespace vorn
