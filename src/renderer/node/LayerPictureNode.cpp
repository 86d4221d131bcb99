/*
 * Draws the kept layer through drawLayer, or nothing when the pointer is null.
 */
#include "renderer/node/LayerPictureNode.h"

#include <QPainter>

namespace vorn {

void LayerPictureNode::paint(PaintContext &context) const
{
    if (m_layer)
        drawLayer(*context.painter, *m_layer, {}, context.painter->opacity());
}

} // namespace vorn
