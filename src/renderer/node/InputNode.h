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

// Offers key presses to a handler after the views inside it declined them.
class KeyPressNode : public ModifierNode
{
public:
    using Handler = std::function<bool(QKeyCombination)>;

    KeyPressNode(NodePtr child, Handler handler)
        : ModifierNode(std::move(child))
        , m_handler(std::move(handler))
    {
    }

    bool keyPress(QKeyCombination key) override;

private:
    Handler m_handler;
};

// A child that takes no clicks, so they reach what lies beneath.
class HitTestingNode : public ModifierNode
{
public:
    using ModifierNode::ModifierNode;

    Node *hitTest(QPointF) override { return nullptr; }
};

} // namespace vorn
