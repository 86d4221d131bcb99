#pragma once

#include "renderer/node/Node.h"

#include <functional>

namespace vorn {

// Draws each drawing of the child at a fraction of its opacity. The fraction may be read anew at
// every paint, so that a fade only paints again and never lays out.
class OpacityNode : public ModifierNode
{
public:
    using Fraction = std::function<double()>;

    OpacityNode(NodePtr child, double opacity)
        : OpacityNode(std::move(child), [opacity] { return opacity; })
    {
    }
    OpacityNode(NodePtr child, Fraction opacity)
        : ModifierNode(std::move(child))
        , m_opacity(std::move(opacity))
    {
    }

    void paint(PaintContext &context) const override;

private:
    Fraction m_opacity;
};

} // namespace vorn
