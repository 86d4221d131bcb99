#include "renderer/node/ShapeNode.h"

#include "renderer/paint/Brush.h"

#include <QPainter>
#include <cmath>

namespace vorn {

namespace {

// Rows of device pixels filled by one call. Qt's raster engine hands a fill of more than about
// a hundred spans that is not a plain opaque colour to its thread pool and waits for it; for the
// shapes of a screen the hand-over costs far more than the pixels. A clip on whole device rows
// cuts the spans without changing any pixel's coverage.
constexpr int bandRows = 16;

bool fillsInParallel(const QPainter &painter)
{
    const QBrush &brush = painter.brush();
    return painter.opacity() < 1 || brush.style() != Qt::SolidPattern || !brush.color().isValid()
        || brush.color().alpha() < 255 || painter.compositionMode() != QPainter::CompositionMode_SourceOver;
}

void fillInBands(QPainter &painter, const QPainterPath &path)
{
    const QTransform transform = painter.worldTransform();
    const QRect device = transform.mapRect(path.controlPointRect()).toAlignedRect();
    if (device.height() <= bandRows || !fillsInParallel(painter) || transform.isRotating()) {
        painter.drawPath(path);
        return;
    }
    for (int top = device.top(); top <= device.bottom(); top += bandRows) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(QRect(device.left(), top, device.width(), bandRows), Qt::IntersectClip);
        painter.setWorldTransform(transform);
        painter.drawPath(path);
        painter.restore();
    }
}

} // namespace

QSizeF ShapeNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    return proposal.replacingUnspecified({ idealLength, idealLength });
}

void ShapeNode::paint(PaintContext &context) const
{
    const QRectF &frame = layout.frame;
    if (!std::isfinite(frame.width()) || !std::isfinite(frame.height()) || !context.isVisible(frame))
        return;
    QPainter &painter = *context.painter;
    painter.setPen(Qt::NoPen);
    painter.setBrush(brushFor(m_fill, environment().appearance, frame));
    if (m_shape.kind == Shape::Kind::Rectangle) {
        painter.drawRect(frame);
        return;
    }
    if (m_pathFrame != frame || m_path.isEmpty()) {
        m_path = m_shape.path(frame);
        m_pathFrame = frame;
    }
    fillInBands(painter, m_path);
}

} // namespace vorn
