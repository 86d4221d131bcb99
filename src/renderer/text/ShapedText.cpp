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

ShapedText::ShapedText(std::shared_ptr<const TextMetrics> metrics, std::shared_ptr<const LineBreaks> breaks)
    : m_metrics(std::move(metrics))
    , m_breaks(std::move(breaks))
{
}

namespace {

// Glyphs with their strike-out and underline, in the pen's colour.
void drawRun(QPainter &painter, QPointF origin, const PlacedRun &placed)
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
    if (m_glyphs.empty())
        m_glyphs = m_metrics->glyphRuns(*m_breaks);
    double top = rect.top();
    for (std::size_t i = 0; i < m_breaks->lines.size(); ++i) {
        const LineBreaks::Line &line = m_breaks->lines[i];
        const double x = rect.left() + std::max(0.0, rect.width() - line.width) * fraction;
        for (const PlacedRun &placed : m_glyphs[i])
            drawRun(painter, QPointF(x, top) + placed.offset, placed);
        top += m_metrics->lineHeight();
    }
}

} // namespace vorn
