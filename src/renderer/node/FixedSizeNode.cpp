#include "renderer/node/FixedSizeNode.h"

namespace vorn {

QSizeF FixedSizeNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass)
{
    return m_child->measure(
        { m_horizontal ? std::nullopt : proposal.width, m_vertical ? std::nullopt : proposal.height }, pass);
}

void FixedSizeNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    // The frame is the ideal size already, unless a parent forced another.
    m_child->place(frame, pass);
}

} // namespace vorn
