/*
 * Wraps a child so that a callback edits a copy of the environment before the child sees it,
 * leaving the outer one as it was.
 */
#pragma once

#include "renderer/node/DerivedEnvironment.h"
#include "renderer/node/Node.h"

#include <functional>

namespace vorn {

// Changes the environment for everything inside it.
class EnvironmentNode : public ModifierNode
{
public:
    using Change = std::function<void(Environment &)>;

    EnvironmentNode(NodePtr child, Change change)
        : ModifierNode(std::move(child))
        , m_change(std::move(change))
    {
    }

    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;

private:
    // Runs again only when the outer environment changes, so other state it reads is not picked up
    // in between.
    Change m_change;
    DerivedEnvironment m_changed;
};

} // namespace vorn
