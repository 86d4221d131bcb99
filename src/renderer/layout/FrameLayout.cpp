/*
 * Computes frame sizes in two steps per axis: first what to propose to the child, then, from the
 * child's answer, how long the frame itself is. Width and height are handled independently by the
 * same functions.
 */
#include "renderer/layout/FrameLayout.h"

#include <algorithm>

namespace vorn {

namespace {

struct AxisBounds
{
    std::optional<double> minimum, ideal, maximum;
};

// None means that there is neither an offer nor an ideal; the bounds alone do not create a
// proposal.
std::optional<double> childProposal(const AxisBounds &bounds, std::optional<double> offered)
{
    std::optional<double> length = offered ? offered : bounds.ideal;
    if (!length)
        return std::nullopt;
    if (bounds.minimum)
        length = std::max(*length, *bounds.minimum);
    // The maximum is applied last, so it wins over a larger minimum.
    if (bounds.maximum)
        length = std::min(*length, *bounds.maximum);
    return length;
}

double frameLength(const AxisBounds &bounds, std::optional<double> offered, double child)
{
    // Without an offer or an ideal the child's own length stands in, so an unbounded maximum then
    // adds nothing.
    const double proposed = offered ? *offered : bounds.ideal ? *bounds.ideal : child;
    double length = child;
    // A minimum lets the frame shrink to the offer: minimum 40, offer 50 and child 80 give 50.
    if (bounds.minimum)
        length = std::max(*bounds.minimum, std::min(length, proposed));
    // A maximum lets it grow to the offer: maximum 420, offer 600 and child 300 give 420.
    if (bounds.maximum)
        length = std::min(*bounds.maximum, std::max(length, proposed));
    return length;
}

AxisBounds horizontal(const FlexibleFrame &frame)
{
    return { frame.minWidth, frame.idealWidth, frame.maxWidth };
}

AxisBounds vertical(const FlexibleFrame &frame)
{
    return { frame.minHeight, frame.idealHeight, frame.maxHeight };
}

} // namespace

ProposedSize fixedFrameChildProposal(const FixedFrame &frame, const ProposedSize &proposal)
{
    return { frame.width ? frame.width : proposal.width, frame.height ? frame.height : proposal.height };
}

QSizeF fixedFrameSize(const FixedFrame &frame, QSizeF childSize)
{
    return { frame.width.value_or(childSize.width()), frame.height.value_or(childSize.height()) };
}

ProposedSize flexibleFrameChildProposal(const FlexibleFrame &frame, const ProposedSize &proposal)
{
    return { childProposal(horizontal(frame), proposal.width),
        childProposal(vertical(frame), proposal.height) };
}

QSizeF flexibleFrameSize(const FlexibleFrame &frame, const ProposedSize &proposal, QSizeF childSize)
{
    return { frameLength(horizontal(frame), proposal.width, childSize.width()),
        frameLength(vertical(frame), proposal.height, childSize.height()) };
}

} // namespace vorn
