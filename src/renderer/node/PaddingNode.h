/*
 * Keeps room free around one child and counts it in the node's own size.
 */
#pragma once

#include "renderer/node/Node.h"

namespace vorn {

class PaddingNode : public ModifierNode
{
public:
    PaddingNode(NodePtr child, EdgeInsets insets)
        : ModifierNode(std::move(child))
        , m_insets(insets)
    {
    }

    double firstBaseline(QSizeF size, const LayoutPass &pass) override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    // Nothing here changes it after construction, so cached sizes cannot go stale through it.
    EdgeInsets m_insets;
};

} // namespace vorn
