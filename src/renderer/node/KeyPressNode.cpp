/*
 * Runs the handler only for keys the wrapped content left unhandled; an empty handler declines
 * them.
 */
#include "renderer/node/KeyPressNode.h"

namespace vorn {

bool KeyPressNode::keyPress(QKeyCombination key)
{
    if (ModifierNode::keyPress(key))
        return true;
    return m_handler && m_handler(key);
}

} // namespace vorn
