#include "renderer/text/ShapedText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// QTextLayout's fixed-point lengths overflow far below infinity.
constexpr double widestLine = 1.0e6;

QString withLineSeparators(QString text)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

std::unique_ptr<QTextLayout> makeLayout(
    const QString &text, const QFont &font, const QList<QTextLayout::FormatRange> &formats)
{
    auto layout = std::make_unique<QTextLayout>(text, font, referenceDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->setCacheEnabled(true);
    return layout;
}

// The spans of `text` that fall in [from, from + length), moved to start at 0.
AttributedText slice(const AttributedText &text, int from, int length)
{
    AttributedText part { text.text.mid(from, length), {} };
    for (const TextSpan &span : text.spans) {
        const int start = std::max(span.start, from), end = std::min(span.start + span.length, from + length);
        if (start < end) {
            TextSpan moved = span;
            moved.start = start - from;
            moved.length = end - start;
            part.spans.push_back(moved);
        }
    }
    return part;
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
        if (span.code)
            format.setFontFamilies(QStringList { QStringLiteral("monospace") });
        if (span.strikethrough || strikethrough)
            format.setFontStrikeOut(true);
        if (!span.link.isEmpty())
            format.setFontUnderline(true);
        formats.append({ span.start, span.length, format });
    }
    return formats;
}

ShapedText::ShapedText(
    const AttributedText &text, const QFont &font, bool strikethrough, double width, int maxLines)
{
    maxLines = std::max(1, maxLines);
    const double lineWidth = std::isfinite(width) ? std::clamp(width, 0.0, widestLine) : widestLine;
    const AttributedText source { withLineSeparators(text.text), text.spans };
    m_body = makeLayout(source.text, font, formatsFor(source, font, strikethrough));
    m_body->beginLayout();
    double top = 0;
    while (true) {
        QTextLine line = m_body->createLine();
        if (!line.isValid())
            break;
        if (int(m_lines.size()) == maxLines) {
            m_truncated = true;
            break;
        }
        line.setLineWidth(lineWidth);
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(0, top));
        m_lines.push_back({ m_body.get(), line.lineNumber(), top, line.naturalTextWidth() });
        top += line.height();
    }
    m_body->endLayout();

    if (m_truncated) {
        // The last kept line is redrawn as the rest of the text cut to fit, ending in "…".
        const Line last = m_lines.back();
        m_lines.pop_back();
        const QTextLine cut = m_body->lineAt(last.index);
        const int from = cut.textStart();
        // Only the rest of the paragraph the cut line belongs to; a later paragraph is never
        // pulled up onto it.
        qsizetype paragraphEnd = source.text.indexOf(QChar::LineSeparator, from);
        if (paragraphEnd < 0)
            paragraphEnd = source.text.size();
        AttributedText rest = slice(source, from, int(paragraphEnd - from));
        const QString ellipsis(QChar(0x2026));
        const double ellipsisWidth = QFontMetricsF(font, referenceDevice()).horizontalAdvance(ellipsis);
        auto measure = makeLayout(rest.text, font, formatsFor(rest, font, strikethrough));
        measure->beginLayout();
        QTextLine single = measure->createLine();
        single.setLineWidth(widestLine);
        measure->endLayout();
        int keep
            = single.xToCursor(std::max(0.0, lineWidth - ellipsisWidth), QTextLine::CursorBetweenCharacters);
        while (keep > 0 && single.cursorToX(keep) > lineWidth - ellipsisWidth)
            --keep;
        while (keep > 0 && rest.text.at(keep - 1).isSpace())
            --keep;
        AttributedText tail = slice(rest, 0, keep);
        tail.text += ellipsis;
        m_tail = makeLayout(tail.text, font, formatsFor(tail, font, strikethrough));
        m_tail->beginLayout();
        QTextLine line = m_tail->createLine();
        line.setLineWidth(widestLine);
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(0, last.top));
        m_tail->endLayout();
        m_lines.push_back({ m_tail.get(), 0, last.top, line.naturalTextWidth() });
        top = last.top + line.height();
    }

    double widest = 0;
    for (const Line &line : m_lines)
        widest = std::max(widest, line.width);
    m_size = QSizeF(std::min(widest, lineWidth), top);
    if (!m_lines.empty()) {
        const Line &first = m_lines.front();
        m_firstBaseline = first.top + first.layout->lineAt(first.index).ascent();
    }
}

QString ShapedText::lineText(int index) const
{
    const Line &line = m_lines.at(std::size_t(index));
    const QTextLine textLine = line.layout->lineAt(line.index);
    QString text = line.layout->text().mid(textLine.textStart(), textLine.textLength());
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void ShapedText::draw(QPainter &painter, const QRectF &rect, HorizontalAlignment alignment) const
{
    const double fraction = alignment == HorizontalAlignment::Leading ? 0
        : alignment == HorizontalAlignment::Center                    ? 0.5
                                                                      : 1;
    for (const Line &line : m_lines) {
        const double x = rect.left() + std::max(0.0, rect.width() - line.width) * fraction;
        line.layout->lineAt(line.index).draw(&painter, QPointF(x, rect.top()));
    }
}

} // namespace vorn
