/*
 * Sizes one child inside a fixed or flexible frame and aligns it there. Measuring turns the
 * incoming proposal into one for the child and derives the frame's own size from the child's
 * answer. Placing and the baseline query both go through childRect, so they agree on where the
 * child sits.
 */
#include "renderer/node/FrameNode.h"

#include "renderer/layout/Placement.h"

namespace vorn {

ProposedSize FrameNode::childProposal(const ProposedSize &proposal) const
{
    if (const auto *fixed = std::get_if<FixedFrame>(&m_frame))
        return fixedFrameChildProposal(*fixed, proposal);
    return flexibleFrameChildProposal(std::get<FlexibleFrame>(m_frame), proposal);
}

Alignment FrameNode::alignment() const
{
    if (const auto *fixed = std::get_if<FixedFrame>(&m_frame))
        return fixed->alignment;
    return std::get<FlexibleFrame>(m_frame).alignment;
}

QSizeF FrameNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass)
{
    const QSizeF child = m_child->measure(childProposal(proposal), pass);
    if (const auto *fixed = std::get_if<FixedFrame>(&m_frame))
        return fixedFrameSize(*fixed, child);
    return flexibleFrameSize(std::get<FlexibleFrame>(m_frame), proposal, child);
}

QRectF FrameNode::childRect(const QRectF &frame, const LayoutPass &pass)
{
    // The final frame size is the proposal here, which can differ from the one sizeThatFits got,
    // so the child may be measured again in the same pass.
    const QSizeF child = m_child->measure(childProposal(ProposedSize::of(frame.size())), pass);
    return alignedRect(frame, child, alignment());
}

void FrameNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    m_child->place(childRect(frame, pass), pass);
}

double FrameNode::firstBaseline(QSizeF size, const LayoutPass &pass)
{
    // A frame at the origin makes child.top() the child's offset inside this node.
    const QRectF child = childRect(QRectF(QPointF(), size), pass);
    return child.top() + m_child->firstBaseline(child.size(), pass);
}

} // namespace vorn
