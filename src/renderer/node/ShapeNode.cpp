#include "renderer/node/ShapeNode.h"

#include "renderer/paint/Blur.h"
#include "renderer/paint/Brush.h"
#include "renderer/paint/Layer.h"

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

void ClipNode::paint(PaintContext &context) const
{
    QPainter &painter = *context.painter;
    const QRectF &frame = layout.frame;
    if (m_shape.kind == Shape::Kind::Rectangle) {
        painter.save();
        painter.setClipRect(frame, Qt::IntersectClip);
        m_child->paint(context);
        painter.restore();
        return;
    }
    // QPainter clips to paths without antialiasing, so the child goes through a layer that is
    // then masked by the antialiased shape. The mask covers the whole layer, so that everything
    // outside the shape is cleared, not only what the shape's own drawing touches.
    Layer layer = paintLayer(painter, frame, [&](QPainter &layerPainter) {
        PaintContext inner { &layerPainter, context.visible };
        m_child->paint(inner);
    });
    if (layer.image.isNull())
        return;
    QImage mask(layer.image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.setWorldTransform(
            painter.worldTransform() * QTransform::fromTranslate(-layer.origin.x(), -layer.origin.y()));
        maskPainter.fillPath(m_shape.path(frame), Qt::black);
    }
    {
        QPainter layerPainter(&layer.image);
        layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layerPainter.drawImage(0, 0, mask);
    }
    drawLayer(painter, layer);
}

Node *ClipNode::hitTest(QPointF point)
{
    if (!m_shape.path(layout.frame).contains(point))
        return nullptr;
    return ModifierNode::hitTest(point);
}

void OpacityNode::paint(PaintContext &context) const
{
    QPainter &painter = *context.painter;
    const double previous = painter.opacity();
    painter.setOpacity(previous * m_opacity);
    m_child->paint(context);
    painter.setOpacity(previous);
}

void ShadowNode::paint(PaintContext &context) const
{
    QPainter &painter = *context.painter;
    const double scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    const double margin = std::isfinite(m_radius) ? std::ceil(std::clamp(m_radius, 0.0, 200.0) * 3) : 0;
    const QRectF area = layout.frame.adjusted(-margin, -margin, margin, margin);
    Layer layer = paintLayer(painter, area, [&](QPainter &layerPainter) {
        PaintContext inner { &layerPainter, context.visible };
        m_child->paint(inner);
    });
    if (!layer.image.isNull()) {
        QImage silhouette = layer.image;
        QPainter tint(&silhouette);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(silhouette.rect(), m_color.resolve(environment().appearance));
        tint.end();
        blurImage(silhouette, m_radius * scale);
        drawLayer(painter, { silhouette, layer.origin },
            painter.worldTransform().map(m_offset) - painter.worldTransform().map(QPointF()));
    }
    m_child->paint(context);
}

QTransform ScaleNode::transform() const
{
    const QPointF anchor = m_anchor.in(layout.frame);
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * QTransform::fromScale(m_scale, m_scale)
        * QTransform::fromTranslate(anchor.x(), anchor.y());
}

void ScaleNode::paint(PaintContext &context) const
{
    QPainter &painter = *context.painter;
    painter.save();
    painter.setWorldTransform(transform(), true);
    PaintContext inner { &painter,
        context.visible.isEmpty() ? QRectF() : transform().inverted().mapRect(context.visible) };
    m_child->paint(inner);
    painter.restore();
}

Node *ScaleNode::hitTest(QPointF point)
{
    bool invertible = false;
    const QTransform inverse = transform().inverted(&invertible);
    return invertible ? ModifierNode::hitTest(inverse.map(point)) : nullptr;
}

} // namespace vorn
