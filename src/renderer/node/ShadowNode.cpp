/*
 * Renders the child into an offscreen layer, tints and blurs that copy, and draws it before the
 * child itself is painted.
 */
#include "renderer/node/ShadowNode.h"

#include "renderer/paint/Blur.h"
#include "renderer/paint/Layer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vorn {

void ShadowNode::paint(PaintContext &context) const
{
    QPainter &painter = *context.painter;
    const QTransform toPixels = toLayerPixels(painter);
    // Pixels per unit of length, as the square root of the area factor: doubling both axes gives
    // 4, so 2.
    const double scale = std::sqrt(std::abs(toPixels.determinant()));
    // Leaves room for the blur to spread: a radius of 4 adds 12 on each side.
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
        // Subtracting the mapped origin drops the translation, leaving a pure pixel offset.
        drawLayer(painter, { silhouette, layer.origin }, toPixels.map(m_offset) - toPixels.map(QPointF()));
    }
    m_child->paint(context);
}

} // namespace vorn
