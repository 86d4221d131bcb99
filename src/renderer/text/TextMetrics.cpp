#include "renderer/text/TextMetrics.h"

#include "renderer/text/ShapedText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace vorn {

namespace {

// QTextLayout's fixed-point lengths overflow far below infinity.
constexpr double widestLine = 1.0e6;
constexpr double unboundedWidth = std::numeric_limits<double>::infinity();

bool isParagraphBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

std::vector<TextMetrics::PlacedRun> placedRuns(const QList<QGlyphRun> &runs, QPointF shift)
{
    std::vector<TextMetrics::PlacedRun> placed;
    for (QGlyphRun run : runs) {
        QList<QPointF> positions = run.positions();
        if (positions.isEmpty())
            continue;
        const double firstX = positions.front().x();
        for (QPointF &position : positions)
            position.rx() -= firstX;
        run.setPositions(positions);
        const bool strikeOut = run.strikeOut(), underline = run.underline();
        run.setStrikeOut(false);
        run.setUnderline(false);
        run.setOverline(false);
        placed.push_back({ QPointF(firstX + shift.x(), shift.y()), run, strikeOut, underline,
            run.boundingRect().width() });
    }
    return placed;
}

// `text` shaped on one line as wide as any text may be.
std::shared_ptr<QTextLayout> shapedOnOneLine(
    const AttributedText &text, const QFont &font, bool strikethrough)
{
    auto layout = std::make_shared<QTextLayout>(text.text, font, referenceDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setFormats(formatsFor(text, font, strikethrough));
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(widestLine);
    line.setLeadingIncluded(true);
    layout->endLayout();
    return layout;
}

struct Ellipsis
{
    double width = 0;
    double ascent = 0;
    std::vector<TextMetrics::PlacedRun> glyphs; // baseline at y = 0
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
        const auto layout
            = shapedOnOneLine(AttributedText::plain(QString(QChar(0x2026))), font, strikethrough);
        const QTextLine line = layout->lineAt(0);
        ellipsis = std::make_shared<const Ellipsis>(
            Ellipsis { line.naturalTextWidth(), line.ascent(), placedRuns(line.glyphRuns(), QPointF(0, 0)) });
    }
    return ellipsis;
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

TextMetrics::TextMetrics(const AttributedText &text, const QFont &font, bool strikethrough)
    : m_text(text.text)
{
    const int length = int(m_text.size());
    m_x.assign(std::size_t(length) + 1, std::numeric_limits<double>::quiet_NaN());
    m_canBreak.assign(std::size_t(length) + 1, false);

    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && !isParagraphBreak(m_text.at(i)))
            continue;
        m_paragraphs.push_back({ start, i, nullptr, 0 });
        start = i + 1;
    }

    for (Paragraph &paragraph : m_paragraphs) {
        const AttributedText part = sliceText(text, paragraph.start, paragraph.end - paragraph.start);
        paragraph.layout = shapedOnOneLine(part, font, strikethrough);
        const QTextLine line = paragraph.layout->lineAt(0);
        paragraph.ascent = line.ascent();
        m_lineHeight = std::max(m_lineHeight, line.height());
        m_ascent = std::max(m_ascent, line.ascent());
        QTextBoundaryFinder lineBreaks(QTextBoundaryFinder::Line, part.text);
        for (qsizetype at = lineBreaks.toNextBoundary(); at > 0 && at < part.text.size();
             at = lineBreaks.toNextBoundary())
            m_canBreak[std::size_t(paragraph.start + at)] = true;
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

std::vector<TextMetrics::PlacedRun> TextMetrics::glyphRuns(int start, int end) const
{
    if (end <= start)
        return {};
    const Paragraph &paragraph = paragraphOf(start);
    return placedRuns(paragraph.layout->lineAt(0).glyphRuns(start - paragraph.start, end - start),
        QPointF(-x(start), m_ascent - paragraph.ascent));
}

double TextMetrics::x(int position) const
{
    double &known = m_x[std::size_t(position)];
    if (std::isnan(known)) {
        const Paragraph &paragraph = paragraphOf(position);
        known = paragraph.layout->lineAt(0).cursorToX(position - paragraph.start);
    }
    return known;
}

const std::vector<bool> &TextMetrics::graphemes() const
{
    if (m_grapheme.empty()) {
        m_grapheme.assign(m_text.size() + 1, true);
        for (const Paragraph &paragraph : m_paragraphs) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                QStringView(m_text).mid(paragraph.start, paragraph.end - paragraph.start));
            for (int i = 1; i < paragraph.end - paragraph.start; ++i) {
                finder.setPosition(i);
                m_grapheme[std::size_t(paragraph.start + i)] = finder.isAtBoundary();
            }
        }
    }
    return m_grapheme;
}

int TextMetrics::trimmedEnd(int start, int end) const
{
    while (end > start && m_text.at(end - 1).isSpace())
        --end;
    return end;
}

double TextMetrics::trimmedWidth(int start, int end) const
{
    return x(trimmedEnd(start, end)) - x(start);
}

int TextMetrics::lineEnd(const Paragraph &paragraph, int start, double width) const
{
    if (trimmedWidth(start, paragraph.end) <= width)
        return paragraph.end;
    int best = -1;
    for (int b = start + 1; b < paragraph.end; ++b) {
        if (!m_canBreak[std::size_t(b)])
            continue;
        if (trimmedWidth(start, b) > width)
            break;
        best = b;
    }
    if (best > start)
        return best;
    // No word fits: break between graphemes, keeping at least one on the line.
    int end = start + 1;
    while (end < paragraph.end && !graphemes()[std::size_t(end)])
        ++end;
    for (int g = end + 1; g <= paragraph.end; ++g) {
        if (!graphemes()[std::size_t(g)] && g < paragraph.end)
            continue;
        if (x(g) - x(start) > width)
            break;
        end = g;
    }
    return end;
}

int TextMetrics::cutForEllipsis(int start, int end, double width) const
{
    int cut = start;
    for (int g = start + 1; g <= end; ++g) {
        if (g < end && !graphemes()[std::size_t(g)])
            continue;
        if (x(g) - x(start) + m_ellipsisWidth > width)
            break;
        cut = g;
    }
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
                last.end = cutForEllipsis(last.start, lastParagraph.end, width);
                last.width = x(last.end) - x(last.start) + m_ellipsisWidth;
                breaks.truncated = true;
                return breaks;
            }
            const int end = lineEnd(paragraph, start, width);
            breaks.lines.push_back({ start, trimmedEnd(start, end), trimmedWidth(start, end) });
            start = end;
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
            start = lineEnd(paragraph, start, 0);
            ++count;
        } while (start < paragraph.end);
    }
    m_zeroWidthLines = count;
    m_zeroWidthLinesComplete = true;
    return std::min(count, atMost);
}

} // namespace vorn
