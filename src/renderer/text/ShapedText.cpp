#include "renderer/text/ShapedText.h"

#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace vorn {

QSizeF textSize(const TextMetrics &metrics, const LineBreaks &breaks, double width)
{
    double widest = 0;
    for (const LineBreaks::Line &line : breaks.lines)
        widest = std::max(widest, line.width);
    if (std::isfinite(width))
        widest = std::min(widest, std::max(0.0, width));
    return { widest, double(breaks.lines.size()) * metrics.lineHeight() };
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

ShapedText::ShapedText(std::shared_ptr<const TextMetrics> metrics, std::shared_ptr<const LineBreaks> breaks)
    : m_metrics(std::move(metrics))
    , m_breaks(std::move(breaks))
{
}

namespace {

// Glyphs with their strike-out and underline, in the pen's colour.
void drawRun(QPainter &painter, QPointF origin, const TextMetrics::PlacedRun &placed)
{
    painter.drawGlyphRun(origin, placed.run);
    if (!placed.strikeOut && !placed.underline)
        return;
    const QRawFont font = placed.run.rawFont();
    const double thickness = std::max(0.5, font.lineThickness());
    const double baseline
        = origin.y() + (placed.run.positions().isEmpty() ? 0 : placed.run.positions().front().y());
    const QColor color = painter.pen().color();
    if (placed.strikeOut)
        painter.fillRect(
            QRectF(origin.x(), baseline - font.xHeight() / 2 - thickness / 2, placed.width, thickness),
            color);
    if (placed.underline)
        painter.fillRect(
            QRectF(origin.x(), baseline + font.underlinePosition(), placed.width, thickness), color);
}

} // namespace

QString ShapedText::lineText(int index) const
{
    const LineBreaks::Line &line = m_breaks->lines.at(std::size_t(index));
    QString text = m_metrics->text().mid(line.start, line.end - line.start);
    if (isTruncated() && index + 1 == lineCount())
        text += QChar(0x2026);
    return text;
}

void ShapedText::draw(QPainter &painter, const QRectF &rect, HorizontalAlignment alignment) const
{
    const double fraction = alignment == HorizontalAlignment::Leading ? 0
        : alignment == HorizontalAlignment::Center                    ? 0.5
                                                                      : 1;
    if (m_glyphs.empty()) {
        for (const LineBreaks::Line &line : m_breaks->lines)
            m_glyphs.push_back(m_metrics->glyphRuns(line.start, line.end));
    }
    double top = rect.top();
    for (std::size_t i = 0; i < m_breaks->lines.size(); ++i) {
        const LineBreaks::Line &line = m_breaks->lines[i];
        const double x = rect.left() + std::max(0.0, rect.width() - line.width) * fraction;
        for (const TextMetrics::PlacedRun &placed : m_glyphs[i])
            drawRun(painter, QPointF(x, top) + placed.offset, placed);
        if (isTruncated() && i + 1 == m_breaks->lines.size()) {
            const double textWidth = line.width - m_metrics->ellipsisWidth();
            for (const TextMetrics::PlacedRun &placed : m_metrics->ellipsisGlyphs())
                drawRun(painter, QPointF(x + textWidth, top) + placed.offset, placed);
        }
        top += m_metrics->lineHeight();
    }
}

} // namespace vorn
