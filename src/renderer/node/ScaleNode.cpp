/*
 * Maps the child's drawing forward through one transform and hit points back through its inverse.
 */
#include "renderer/node/ScaleNode.h"

#include <QPainter>

namespace vorn {

QTransform ScaleNode::transform() const
{
    const QPointF anchor = m_anchor.in(layout.frame);
    const double scale = m_scale();
    // Qt applies the left factor first: about an anchor at x 50 with factor 2, x 60 becomes 10,
    // 20, then 70.
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * QTransform::fromScale(scale, scale)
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
    // A factor of 0 has no inverse, so nothing is hit.
    return invertible ? ModifierNode::hitTest(inverse.map(point)) : nullptr;
}

} // namespace vorn
