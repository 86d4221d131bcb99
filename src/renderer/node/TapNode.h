#pragma once

#include "renderer/node/Node.h"

#include <functional>

namespace vorn {

// Runs an action when a click lands anywhere in the child's frame and no deeper view takes it.
class TapNode : public ModifierNode
{
public:
    TapNode(NodePtr child, std::function<void()> action)
        : ModifierNode(std::move(child))
        , m_action(std::move(action))
    {
    }

    Node *hitTest(QPointF point) override;
    bool click() override;

private:
    std::function<void()> m_action;
};

} // namespace vorn
