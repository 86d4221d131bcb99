#pragma once

#include "renderer/node/Node.h"

namespace vorn {

// A child that takes no clicks, so they reach what lies beneath.
class HitTestingNode : public ModifierNode
{
public:
    using ModifierNode::ModifierNode;

    Node *hitTest(QPointF) override { return nullptr; }
};

} // namespace vorn
