#pragma once

#include "renderer/node/Node.h"
#include "renderer/paint/Layer.h"

#include <memory>

namespace vorn {

// Draws a layer kept from an earlier paint (see FlattenedNode) where it was, at the painter's
// opacity; takes no room.
class LayerPictureNode : public Node
{
public:
    explicit LayerPictureNode(std::shared_ptr<const Layer> layer)
        : m_layer(std::move(layer))
    {
    }

    void paint(PaintContext &context) const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &, const LayoutPass &) override { return { 0, 0 }; }

private:
    std::shared_ptr<const Layer> m_layer;
};

} // namespace vorn
