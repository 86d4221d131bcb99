#include "renderer/node/OpacityNode.h"

#include <QPainter>

namespace vorn {

void OpacityNode::paint(PaintContext &context) const
{
    QPainter &painter = *context.painter;
    const double previous = painter.opacity();
    painter.setOpacity(previous * m_opacity);
    m_child->paint(context);
    painter.setOpacity(previous);
}

} // namespace vorn
