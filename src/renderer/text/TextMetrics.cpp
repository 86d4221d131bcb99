#include "renderer/text/TextMetrics.h"

#include "renderer/text/CutLine.h"
#include "renderer/text/EngineLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace vorn {

namespace {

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
        setSpans(layout, text, strikethrough);
        const QTextLine line = layOutOnOneLine(layout);
        ellipsis = std::make_shared<const Ellipsis>(
            Ellipsis { line.naturalTextWidth(), line.ascent(), placedRuns(line, QPointF(0, 0)) });
    }
    return ellipsis;
}

// What the engine's shaping of `text`, split into `paragraphs`, holds. Measured in Release with
// DejaVu Sans 17 pt, laid out at a card's width of 360, lines left out: the shaped glyphs take 42
// bytes a character, from labels of 22 characters to texts of 16,800; each paragraph 1.6 KiB more,
// and a text 0.7 KiB besides. A paragraph with formats keeps them in a collection of its own, 1.8
// KiB, and its runs are split at each one: 240 bytes a styled span (a bold letter every fourth
// character held 2.4 times its weight while spans went uncounted).
std::size_t shapingBytes(
    const AttributedText &text, const std::vector<AttributedText> &paragraphs, bool strikethrough)
{
    constexpr std::size_t perText = 700;
    constexpr std::size_t perCharacter = 42;
    constexpr std::size_t perParagraph = 1600;
    constexpr std::size_t perFormattedParagraph = 1800;
    constexpr std::size_t perFormat = 240;
    std::size_t bytes = perText + perCharacter * std::size_t(text.text.size());
    for (const AttributedText &paragraph : paragraphs) {
        bytes += perParagraph;
        const std::size_t formats = paragraph.spans.size() + (strikethrough ? 1 : 0);
        if (formats > 0)
            bytes += perFormattedParagraph + perFormat * formats;
    }
    return bytes;
}

} // namespace

TextMetrics::TextMetrics(const AttributedText &text, const QFont &font, bool strikethrough)
    : m_text(text.text)
    , m_font(font)
    , m_strikethrough(strikethrough)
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

    std::vector<AttributedText> parts = splitText(text, ranges);
    m_shapingBytes = shapingBytes(text, parts, strikethrough);
    for (std::size_t p = 0; p < ranges.size(); ++p) {
        auto wrapped = std::make_unique<WrappedParagraph>(std::move(parts[p]), font, strikethrough);
        m_lineHeight = std::max(m_lineHeight, wrapped->height());
        m_ascent = std::max(m_ascent, wrapped->ascent());
        m_paragraphs.push_back({ ranges[p].start, ranges[p].end, std::move(wrapped) });
    }

    const std::shared_ptr<const Ellipsis> ellipsis = ellipsisOf(font, strikethrough);
    m_ellipsisWidth = ellipsis->width;
    m_ellipsis = ellipsis->glyphs;
    for (PlacedRun &glyphs : m_ellipsis)
        glyphs.offset.ry() += m_ascent - ellipsis->ascent;
}

TextMetrics::~TextMetrics() = default;

std::size_t TextMetrics::estimatedBytes() const
{
    std::size_t bytes = m_shapingBytes;
    for (const Paragraph &paragraph : m_paragraphs)
        bytes += paragraph.wrapped->linesBytes();
    const auto answerBytes = [](const LineBreaks &breaks) {
        return sizeof(LineBreaks) + sizeof(LineBreaks::Line) * breaks.lines.capacity();
    };
    for (const std::optional<KnownBreaks> &known : m_knownBreaks) {
        if (known)
            bytes += answerBytes(*known->breaks);
    }
    if (m_naturalBreaks)
        bytes += answerBytes(*m_naturalBreaks);
    return bytes;
}

void TextMetrics::setWeightObserver(std::function<void(std::size_t bytes)> observer)
{
    m_weightObserver = std::move(observer);
    m_toldWeight = estimatedBytes();
}

void TextMetrics::weighAgain() const
{
    if (!m_weightObserver)
        return;
    const std::size_t bytes = estimatedBytes();
    if (bytes == m_toldWeight)
        return;
    m_toldWeight = bytes;
    m_weightObserver(bytes);
}

const TextMetrics::Paragraph &TextMetrics::paragraphOf(int position) const
{
    auto it = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), position,
        [](int value, const Paragraph &paragraph) { return value < paragraph.start; });
    return *std::prev(it);
}

LineBreaks TextMetrics::breakLines(double width, int maxLines) const
{
    return *sharedBreaks(width, maxLines);
}

std::shared_ptr<const LineBreaks> TextMetrics::sharedBreaks(double width, int maxLines) const
{
    maxLines = std::max(1, maxLines);
    width = std::isfinite(width) ? std::clamp(width, 0.0, widestLine) : widestLine;
    for (const std::optional<KnownBreaks> &known : m_knownBreaks) {
        if (known && known->width == width && known->maxLines == maxLines)
            return known->breaks;
    }
    auto breaks = std::make_shared<const LineBreaks>(computeBreaks(width, maxLines));
    m_knownBreaks[m_nextKnownBreaks] = KnownBreaks { width, maxLines, breaks };
    m_nextKnownBreaks = (m_nextKnownBreaks + 1) % m_knownBreaks.size();
    weighAgain();
    return breaks;
}

LineBreaks TextMetrics::computeBreaks(double width, int maxLines) const
{
    LineBreaks breaks;
    breaks.width = width;
    for (const Paragraph &paragraph : m_paragraphs) {
        const int room = maxLines - int(breaks.lines.size());
        if (room == 0) {
            // More text follows the last line allowed.
            cutLastLine(breaks);
            return breaks;
        }
        const WrappedParagraph::Lines wrapped = paragraph.wrapped->lines(width, room);
        for (const WrappedParagraph::Line &line : wrapped.lines)
            breaks.lines.push_back({ paragraph.start + line.start, paragraph.start + line.end, line.width });
        if (!wrapped.whole) {
            cutLastLine(breaks);
            return breaks;
        }
    }
    return breaks;
}

void TextMetrics::cutLastLine(LineBreaks &breaks) const
{
    LineBreaks::Line &last = breaks.lines.back();
    const Paragraph &paragraph = paragraphOf(last.start);
    const WrappedParagraph &wrapped = *paragraph.wrapped;
    int index = 0; // of the line in its paragraph
    while (index + 1 < int(breaks.lines.size()) && breaks.lines.end()[-2 - index].start >= paragraph.start)
        ++index;
    const double room = breaks.width - m_ellipsisWidth;
    const int start = last.start - paragraph.start;
    const CutLine::Cut cut = CutLine(wrapped.text(), wrapped.direction(), m_font, m_strikethrough)
                                 .cut(start, wrapped.fittingEnd(breaks.width, index, room), room);
    last.end = paragraph.start + cut.end;
    last.width = cut.width + m_ellipsisWidth;
    breaks.truncated = true;
}

std::vector<PlacedRun> TextMetrics::cutLineGlyphs(const LineBreaks::Line &line) const
{
    const Paragraph &paragraph = paragraphOf(line.start);
    const WrappedParagraph &wrapped = *paragraph.wrapped;
    std::vector<PlacedRun> glyphs
        = CutLine(wrapped.text(), wrapped.direction(), m_font, m_strikethrough)
              .glyphRuns(line.start - paragraph.start, line.end - paragraph.start, m_ascent);
    // The "…" ends the line where it ends in reading order: on the left of a paragraph that reads
    // from right to left.
    std::vector<PlacedRun> ellipsis = m_ellipsis;
    if (wrapped.direction() == Qt::RightToLeft) {
        for (PlacedRun &run : glyphs)
            run.offset.rx() += m_ellipsisWidth;
        ellipsis.insert(
            ellipsis.end(), std::make_move_iterator(glyphs.begin()), std::make_move_iterator(glyphs.end()));
        return ellipsis;
    }
    for (PlacedRun &run : ellipsis)
        run.offset.rx() += line.width - m_ellipsisWidth;
    appendRuns(glyphs, std::move(ellipsis));
    return glyphs;
}

std::vector<std::vector<PlacedRun>> TextMetrics::glyphRuns(const LineBreaks &breaks) const
{
    std::vector<std::vector<PlacedRun>> glyphs;
    glyphs.reserve(breaks.lines.size());
    // A paragraph gives all its lines at once.
    const std::size_t whole = breaks.lines.size() - (breaks.truncated ? 1 : 0);
    for (std::size_t i = 0; i < whole;) {
        const Paragraph &paragraph = paragraphOf(breaks.lines[i].start);
        std::size_t count = 0;
        while (i + count < whole && breaks.lines[i + count].start <= paragraph.end)
            ++count;
        for (std::vector<PlacedRun> &line : paragraph.wrapped->glyphRuns(breaks.width, int(count), m_ascent))
            glyphs.push_back(std::move(line));
        i += count;
    }
    if (breaks.truncated)
        glyphs.push_back(cutLineGlyphs(breaks.lines.back()));
    return glyphs;
}

const LineBreaks &TextMetrics::naturalBreaks() const
{
    if (!m_naturalBreaks) {
        m_naturalBreaks
            = breakLines(std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max());
        weighAgain();
    }
    return *m_naturalBreaks;
}

int TextMetrics::zeroWidthLineCount(int atMost) const
{
    if (m_zeroWidthLinesComplete || m_zeroWidthLines >= atMost)
        return std::min(m_zeroWidthLines, atMost);
    // Breaks as breakLines(0, no limit) does, stopping at the count asked for.
    int count = 0;
    bool whole = true;
    for (const Paragraph &paragraph : m_paragraphs) {
        if (count == atMost) {
            whole = false;
            break;
        }
        const WrappedParagraph::Lines lines = paragraph.wrapped->lines(0, atMost - count);
        count += int(lines.lines.size());
        if (!lines.whole) {
            whole = false;
            break;
        }
    }
    m_zeroWidthLines = count;
    m_zeroWidthLinesComplete = whole;
    weighAgain();
    return std::min(count, atMost);
}

} // namespace vorn
