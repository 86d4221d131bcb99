#include "renderer/node/OpacityNode.h"

#include <QPainter>

namespace vorn {

void OpacityNode::paint(PaintContext &context) const
{
    QPainter &painter = *context.painter;
    const double previous = painter.opacity();
    const double opacity = previous * m_opacity();
    // A faded-out picture would still be read pixel by pixel.
    if (!(opacity > 0))
        return;
    painter.setOpacity(opacity);
    m_child->paint(context);
    painter.setOpacity(previous);
}

} // namespace vorn
