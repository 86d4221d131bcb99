#include "renderer/node/ClipNode.h"

#include "renderer/paint/Layer.h"

#include <QPainter>

namespace vorn {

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
            toLayerPixels(painter) * QTransform::fromTranslate(-layer.origin.x(), -layer.origin.y()));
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

} // namespace vorn
