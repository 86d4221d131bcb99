/*
 * Keeps the environment it is handed and resolves its child with a changed copy.
 */
#include "renderer/node/EnvironmentNode.h"

namespace vorn {

void EnvironmentNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    m_environment = environment;
    m_child->resolve(m_changed.from(environment, m_change), pass);
}

} // namespace vorn
