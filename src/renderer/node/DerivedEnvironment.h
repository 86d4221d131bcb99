#pragma once

#include "renderer/core/Environment.h"

#include <memory>

namespace vorn {

// The environment a node hands its content, made from the one the node was handed. It is made
// again only when that one changes: every layout pass hands down an equal environment, and
// keeping the derived one spares a copy per node and pass, and lets the nodes below see an
// unchanged environment by its address.
class DerivedEnvironment
{
public:
    template <typename Change> const EnvironmentPtr &from(const EnvironmentPtr &outer, Change &&change)
    {
        if (!m_derived || (m_outer != outer && *m_outer != *outer)) {
            auto derived = std::make_shared<Environment>(*outer);
            change(*derived);
            m_derived = std::move(derived);
        }
        m_outer = outer;
        return m_derived;
    }

private:
    EnvironmentPtr m_outer;
    EnvironmentPtr m_derived;
};

} // namespace vorn
