#pragma once

#include "renderer/node/Node.h"

namespace vorn {

// Draws each drawing of the child at a fraction of its opacity.
class OpacityNode : public ModifierNode
{
public:
    OpacityNode(NodePtr child, double opacity)
        : ModifierNode(std::move(child))
        , m_opacity(opacity)
    {
    }

    void paint(PaintContext &context) const override;

private:
    double m_opacity;
};

} // namespace vorn
