/*
 * Sizes two nodes by the stack axis found in their environment: the spacer grows along it, the
 * divider runs across it, and only the divider paints.
 */
#include "renderer/node/SpacerNode.h"

#include "renderer/kit/KitColors.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

double grow(std::optional<double> offered, double minimum)
{
    // An offer below the minimum is raised to it: 3 offered with a minimum of 8 gives 8, as does
    // no offer.
    return offered ? std::max(*offered, minimum) : minimum;
}

} // namespace

QSizeF SpacerNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    const std::optional<Axis> axis = environment().stackAxis;
    if (axis == Axis::Horizontal)
        return { grow(proposal.width, m_minLength), 0 };
    if (axis == Axis::Vertical)
        return { 0, grow(proposal.height, m_minLength) };
    return { grow(proposal.width, m_minLength), grow(proposal.height, m_minLength) };
}

QSizeF DividerNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    if (environment().stackAxis == Axis::Horizontal)
        return { thickness, proposal.height.value_or(0) };
    // Without a stack axis the divider lies flat, as in a vertical stack.
    return { proposal.width.value_or(0), thickness };
}

void DividerNode::paint(PaintContext &context) const
{
    if (!context.isVisible(layout.frame) || !std::isfinite(layout.frame.width())
        || !std::isfinite(layout.frame.height()))
        return;
    context.painter->fillRect(layout.frame, separatorColor().resolve(environment().appearance));
}

} // namespace vorn
