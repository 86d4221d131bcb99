#include "renderer/node/FlattenedNode.h"

#include <QPainter>

namespace vorn {

void FlattenedNode::paint(PaintContext &context) const
{
    QPainter &painter = *context.painter;
    const QTransform transform = toLayerPixels(painter);
    const bool animating = m_animating && m_animating();
    if (!m_kept || transform != m_keptTransform || animating || m_keptWhileAnimating) {
        const double opacity = painter.opacity();
        painter.setOpacity(1);
        // The whole frame, not only the part this paint shows: later paints may show the rest.
        *m_picture = paintLayer(painter, layout.frame, [&](QPainter &layerPainter) {
            PaintContext inner { &layerPainter, QRectF() };
            m_child->paint(inner);
        });
        painter.setOpacity(opacity);
        m_kept = true;
        m_keptWhileAnimating = animating;
        m_keptTransform = transform;
    }
    drawLayer(painter, *m_picture, {}, painter.opacity());
}

void FlattenedNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    // Node::place() comes here only when this node's frame, measurement or environment changed
    // since the last layout; a subtree laid out as it was returns before. Whatever changed, the
    // kept layer may no longer show it.
    m_kept = false;
    ModifierNode::placeChildren(frame, pass);
}

} // namespace vorn
