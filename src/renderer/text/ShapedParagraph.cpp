#include "renderer/text/ShapedParagraph.h"

#include "renderer/text/BidiParagraph.h"
#include "renderer/text/ShortLines.h"
#include "renderer/text/SoftHyphens.h"

#include <QImage>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr QChar tab(u'\t');

bool isSpaceOfARun(QChar c)
{
    return isHangingSpace(c) && c != tab;
}

// A space between two others, whose advance no neighbour's kerning changes.
bool isInnerSpace(const QString &text, int position)
{
    return position > 0 && position + 1 < text.size() && isSpaceOfARun(text.at(position))
        && isSpaceOfARun(text.at(position - 1)) && isSpaceOfARun(text.at(position + 1));
}

// The positions where the styles of a paragraph's spans may change, ascending.
std::vector<int> styleBounds(const AttributedText &paragraph)
{
    std::vector<int> bounds;
    for (const TextSpan &span : paragraph.spans) {
        bounds.push_back(span.start);
        bounds.push_back(span.start + span.length);
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    return bounds;
}

double leftEdge(const QList<QGlyphRun> &runs)
{
    double left = std::numeric_limits<double>::infinity();
    for (const QGlyphRun &run : runs)
        left = std::min(left, run.boundingRect().left());
    return left;
}

double rightEdge(const QList<QGlyphRun> &runs)
{
    double right = -std::numeric_limits<double>::infinity();
    for (const QGlyphRun &run : runs)
        right = std::max(right, run.boundingRect().right());
    return right;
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
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    option.setTextDirection(direction);
    layout.setTextOption(option);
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
    : m_text(paragraph.text)
    , m_bidi(BidiParagraph::of(paragraph.text))
    , m_lines(std::make_unique<ShortLines>(paragraph, font, strikethrough,
          isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, m_bidi != nullptr))
    , m_hyphens(std::make_unique<SoftHyphens>(paragraph, font, strikethrough))
{
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        if (m_text.at(i) == tab)
            m_tabs.push_back(int(i));
        if (m_text.at(i) == tab || m_hyphens->isSoftHyphen(int(i)))
            m_unseen.push_back(int(i));
    }
    if (!m_tabs.empty()) {
        QTextLayout layout(QString(tab), font, referenceDevice());
        const QTextLine line = layOutOnOneLine(layout);
        m_tabStop = std::max<std::int64_t>(1, std::llround((line.cursorToX(1) - line.cursorToX(0)) * 64));
    }

    if (m_bidi) {
        measureInReadingOrder(paragraph);
        return;
    }
    m_positions.assign(std::size_t(m_text.size()) + 1, std::numeric_limits<double>::quiet_NaN());
    double pen = 0; // at the start of the short line
    for (int line = 0; line < m_lines->count(); ++line) {
        const double shift = pen - m_lines->cursorToX(line, m_lines->start(line));
        m_shifts.push_back(shift);
        if (line + 1 < m_lines->count())
            pen = m_lines->cursorToX(line, m_lines->end(line)) + shift;
    }
}

ShapedParagraph::~ShapedParagraph() = default;

double ShapedParagraph::ascent() const
{
    return m_lines->ascent();
}

double ShapedParagraph::height() const
{
    return m_lines->height();
}

bool ShapedParagraph::isRightToLeft() const
{
    return m_bidi && m_bidi->isRightToLeft();
}

double ShapedParagraph::tabWidth(double pen) const
{
    // The engine ends a tab at the next tab stop after the pen, counted from the start of the
    // line: its rule, in its units of 1/64 point, with its rounded division.
    const std::int64_t at = std::llround(pen * 64), magnitude = at < 0 ? -at : at;
    const std::int64_t rounded = ((magnitude << 6) + (m_tabStop >> 1)) / m_tabStop;
    const std::int64_t quotient = at < 0 ? -rounded : rounded;
    return double(((quotient >> 6) + 1) * m_tabStop - at) / 64;
}

void ShapedParagraph::measureInReadingOrder(const AttributedText &paragraph)
{
    m_positions.assign(std::size_t(m_text.size()) + 1, 0);
    // A space inside a run of them advances as the last one of its kind and style did, which
    // spares asking the engine about each space of a long run.
    const std::vector<int> bounds = styleBounds(paragraph);
    struct KnownSpace
    {
        QChar space;
        std::ptrdiff_t style;
        double advance;
    };
    std::vector<KnownSpace> knownSpaces;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_text);
    double pen = 0;
    for (int line = 0; line < m_lines->count(); ++line) {
        const int end = m_lines->end(line);
        for (int start = m_lines->start(line); start < end;) {
            graphemes.setPosition(start);
            const int next = int(std::clamp<qsizetype>(graphemes.toNextBoundary(), start + 1, end));
            double advance = 0;
            if (next == start + 1 && isInnerSpace(m_text, start)) {
                const QChar space = m_text.at(start);
                const std::ptrdiff_t style
                    = std::upper_bound(bounds.begin(), bounds.end(), start) - bounds.begin();
                const auto known = std::find_if(knownSpaces.begin(), knownSpaces.end(),
                    [&](const KnownSpace &k) { return k.space == space && k.style == style; });
                if (known != knownSpaces.end()) {
                    advance = known->advance;
                } else {
                    advance = graphemeAdvance(line, start, next, pen);
                    knownSpaces.push_back({ space, style, advance });
                }
            } else {
                advance = graphemeAdvance(line, start, next, pen);
            }
            pen += std::max(0.0, advance);
            std::fill(m_positions.begin() + start + 1, m_positions.begin() + next + 1, pen);
            start = next;
        }
    }
}

double ShapedParagraph::graphemeAdvance(int line, int start, int next, double pen) const
{
    if (m_text.at(start) == tab)
        return tabWidth(pen);
    if (m_hyphens->isSoftHyphen(start))
        return 0;
    const QList<QGlyphRun> runs = m_lines->glyphRuns(line, start, next);
    if (runs.isEmpty()) {
        // The spaces that end a short line have no glyph runs.
        return std::abs(m_lines->cursorToX(line, next) - m_lines->cursorToX(line, start));
    }
    // Each run of the engine the grapheme lies in gives all its glyph runs the box of the
    // grapheme's part of it.
    double advance = 0;
    std::vector<std::pair<double, double>> boxes;
    for (const QGlyphRun &run : runs) {
        const std::pair box(run.boundingRect().x(), run.boundingRect().width());
        if (std::find(boxes.begin(), boxes.end(), box) == boxes.end()) {
            boxes.push_back(box);
            advance += box.second;
        }
    }
    return advance;
}

double ShapedParagraph::x(int position) const
{
    double &known = m_positions[std::size_t(position)];
    if (std::isnan(known)) {
        const int line = m_lines->lineAt(position);
        known = m_lines->cursorToX(line, position) + m_shifts[std::size_t(line)];
    }
    return known;
}

double ShapedParagraph::width(int start, int end, double limit) const
{
    if (end <= start)
        return 0;
    const auto first = std::lower_bound(m_tabs.begin(), m_tabs.end(), start);
    const auto last = std::lower_bound(first, m_tabs.end(), end);
    if (first == last)
        return x(end) - x(start);
    // The pen after each tab from `start` on, kept for the next question about a line from there:
    // breaking a line asks about one start many times, each time a little further on.
    if (m_tabWalk.start != start)
        m_tabWalk = { start, {} };
    std::vector<double> &pens = m_tabWalk.pens;
    const std::size_t tabs = std::size_t(last - first);
    while (pens.size() < tabs) {
        const std::size_t k = pens.size();
        const double before
            = (k == 0 ? 0.0 : pens[k - 1]) + x(first[k]) - x(k == 0 ? start : first[k - 1] + 1);
        if (before > limit)
            return before; // the line is wider than the limit already
        pens.push_back(before + tabWidth(before));
    }
    return pens[tabs - 1] + x(end) - x(*std::prev(last) + 1);
}

double ShapedParagraph::hyphenWidth(int position) const
{
    return position > 0 && m_hyphens->isSoftHyphen(position - 1) ? m_hyphens->width(position - 1) : 0;
}

std::vector<std::vector<PlacedRun>> ShapedParagraph::glyphRuns(
    const std::vector<Line> &lines, double baseline) const
{
    std::vector<std::vector<PlacedRun>> glyphs;
    glyphs.reserve(lines.size());
    for (const Line &line : lines)
        glyphs.push_back(lineGlyphs(line, baseline));
    return glyphs;
}

std::vector<std::pair<int, int>> ShapedParagraph::drawnParts(const BidiParagraph::Run &run) const
{
    std::vector<std::pair<int, int>> parts;
    for (int start = run.start; start < run.end;) {
        const auto unseen = std::lower_bound(m_unseen.begin(), m_unseen.end(), start);
        if (unseen != m_unseen.end() && *unseen == start) {
            ++start;
            continue;
        }
        int end = std::min(run.end, std::max(start + 1, m_lines->end(m_lines->lineAt(start))));
        if (unseen != m_unseen.end())
            end = std::min(end, *unseen);
        parts.emplace_back(start, end);
        start = end;
    }
    return parts;
}

std::vector<PlacedRun> ShapedParagraph::lineGlyphs(const Line &line, double baseline) const
{
    std::vector<PlacedRun> placed;
    if (line.end <= line.start)
        return placed;
    const double hyphen = line.hyphen ? hyphenWidth(line.end) : 0;
    // The pen from the line's start in reading order, its hyphen at its end.
    const auto pen
        = [&](int position) { return width(line.start, position) + (position == line.end ? hyphen : 0); };
    const std::vector<BidiParagraph::Run> runs = m_bidi
        ? m_bidi->visualRuns(line.start, line.end)
        : std::vector { BidiParagraph::Run { line.start, line.end, false } };
    double left = 0; // of the run
    for (const BidiParagraph::Run &run : runs) {
        const double from = pen(run.start), to = pen(run.end);
        std::vector<std::pair<int, int>> parts = drawnParts(run);
        const bool hyphenHere = hyphen > 0 && run.start < line.end && line.end <= run.end;
        const auto placeHyphen = [&](double hyphenLeft) {
            std::vector<PlacedRun> glyphs = m_hyphens->glyphs(line.end - 1);
            for (PlacedRun &glyph : glyphs)
                glyph.offset += QPointF(hyphenLeft, baseline);
            appendRuns(placed, std::move(glyphs));
        };
        if (run.rightToLeft) {
            std::reverse(parts.begin(), parts.end());
            if (hyphenHere)
                placeHyphen(left + to - pen(line.end));
        }
        for (const auto &[start, end] : parts) {
            const int shortLine = m_lines->lineAt(start);
            const QList<QGlyphRun> glyphs = m_lines->glyphRuns(shortLine, start, end);
            if (glyphs.isEmpty())
                continue;
            // Placed by where the part starts in reading order, as its pen positions were
            // measured: a paragraph that reads left to right throughout by the engine's pen
            // position, which inside a ligature lies elsewhere than the box of the ligature's
            // part; any other by the box of its glyphs, since the engine gives none to the spaces
            // that end a short line.
            const double shift = run.rightToLeft ? left + (to - pen(start)) - rightEdge(glyphs)
                                                 : left + (pen(start) - from)
                    - (m_bidi ? leftEdge(glyphs) : m_lines->cursorToX(shortLine, start));
            appendRuns(placed, placedRuns(glyphs, QPointF(shift, baseline - m_lines->lineAscent(shortLine))));
        }
        if (!run.rightToLeft && hyphenHere)
            placeHyphen(left + pen(line.end - 1) - from);
        left += to - from;
    }
    return placed;
}

} // namespace vorn
