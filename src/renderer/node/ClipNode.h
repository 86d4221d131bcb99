#pragma once

#include "renderer/core/Shape.h"
#include "renderer/node/Node.h"

namespace vorn {

// Paints the child only inside a shape laid over the child's frame, with smooth edges.
class ClipNode : public ModifierNode
{
public:
    ClipNode(NodePtr child, Shape shape)
        : ModifierNode(std::move(child))
        , m_shape(shape)
    {
    }

    void paint(PaintContext &context) const override;
    Node *hitTest(QPointF point) override;

private:
    Shape m_shape;
};

} // namespace vorn
