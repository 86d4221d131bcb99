#pragma once

#include "renderer/node/DerivedEnvironment.h"
#include "renderer/node/Node.h"

namespace vorn {

// A view with a secondary view behind it (background) or in front of it (overlay). The
// secondary view is offered the main view's size and aligned over it; the pair takes the main
// view's size.
class LayeredNode : public ModifierNode
{
public:
    enum class Position { Behind, InFront };

    LayeredNode(NodePtr child, NodePtr layer, Position position, Alignment alignment)
        : ModifierNode(std::move(child))
        , m_layer(std::move(layer))
        , m_position(position)
        , m_alignment(alignment)
    {
    }

    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;
    void paint(PaintContext &context) const override;
    std::vector<Node *> children() const override;

protected:
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    NodePtr m_layer;
    Position m_position;
    Alignment m_alignment;
    DerivedEnvironment m_layerEnvironment;
};

} // namespace vorn
