/*
 * Surrounds one child with insets. Sizing measures the child with an inset proposal and adds the
 * insets back to its answer; placing and the baseline query cut them off the given frame through
 * one helper.
 */
#include "renderer/node/PaddingNode.h"

#include "renderer/layout/Placement.h"

#include <algorithm>

namespace vorn {

namespace {

QRectF shrunk(const QRectF &frame, const EdgeInsets &insets)
{
    // Insets larger than the frame give a length of 0 rather than a negative one: a width of 10
    // less 16 becomes 0.
    return { frame.left() + insets.leading, frame.top() + insets.top,
        std::max(0.0, frame.width() - insets.width()), std::max(0.0, frame.height() - insets.height()) };
}

} // namespace

QSizeF PaddingNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass)
{
    const QSizeF child = m_child->measure(inset(proposal, m_insets), pass);
    return { child.width() + m_insets.width(), child.height() + m_insets.height() };
}

void PaddingNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    m_child->place(shrunk(frame, m_insets), pass);
}

double PaddingNode::firstBaseline(QSizeF size, const LayoutPass &pass)
{
    // Taking only the size drops the helper's offset, so the top inset is added back.
    return m_insets.top + m_child->firstBaseline(shrunk(QRectF(QPointF(), size), m_insets).size(), pass);
}

} // namespace vorn
