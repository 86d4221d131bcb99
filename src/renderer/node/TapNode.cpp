/*
 * Offers the point to the child first and takes it only when the child declines; a click counts as
 * handled even without an action.
 */
#include "renderer/node/TapNode.h"

namespace vorn {

Node *TapNode::hitTest(QPointF point)
{
    if (Node *inner = ModifierNode::hitTest(point))
        return inner;
    return layout.frame.contains(point) ? this : nullptr;
}

bool TapNode::click()
{
    if (m_action)
        m_action();
    return true;
}

} // namespace vorn
