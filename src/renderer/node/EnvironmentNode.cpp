#include "renderer/node/EnvironmentNode.h"

namespace vorn {

void EnvironmentNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    m_environment = environment;
    auto changed = std::make_shared<Environment>(*environment);
    m_change(*changed);
    m_child->resolve(changed, pass);
}

} // namespace vorn
