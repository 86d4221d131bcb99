#pragma once

#include "renderer/node/Node.h"

namespace vorn {

// Keeps its child at its ideal length on the chosen axes, whatever it is offered.
class FixedSizeNode : public ModifierNode
{
public:
    FixedSizeNode(NodePtr child, bool horizontal, bool vertical)
        : ModifierNode(std::move(child))
        , m_horizontal(horizontal)
        , m_vertical(vertical)
    {
    }

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    bool m_horizontal;
    bool m_vertical;
};

} // namespace vorn
