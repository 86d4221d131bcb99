/*
 * Offers clicks and key presses to the wrapped content first and falls back to the node's own
 * action or handler when the content declines.
 */
#include "renderer/node/InputNode.h"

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

bool KeyPressNode::keyPress(QKeyCombination key)
{
    if (ModifierNode::keyPress(key))
        return true;
    return m_handler && m_handler(key);
}

} // namespace vorn
