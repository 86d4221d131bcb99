#pragma once

#include "renderer/core/Geometry.h"

namespace vorn {

// A frame of fixed lengths on the axes it names; the other axes follow the content.
struct FixedFrame
{
    std::optional<double> width;
    std::optional<double> height;
    Alignment alignment {};
};

// A frame that bounds its content: an offer below the minimum or above the maximum is brought
// into range, an ideal length stands in when nothing is offered.
struct FlexibleFrame
{
    std::optional<double> minWidth {};
    std::optional<double> idealWidth {};
    std::optional<double> maxWidth {};
    std::optional<double> minHeight {};
    std::optional<double> idealHeight {};
    std::optional<double> maxHeight {};
    Alignment alignment {};
};

ProposedSize fixedFrameChildProposal(const FixedFrame &frame, const ProposedSize &proposal);
QSizeF fixedFrameSize(const FixedFrame &frame, QSizeF childSize);

ProposedSize flexibleFrameChildProposal(const FlexibleFrame &frame, const ProposedSize &proposal);
// The frame takes the offer within its bounds, or the content's length where it has no bound
// on that side: a frame with only a maximum width of `unbounded` spans all it is offered.
QSizeF flexibleFrameSize(const FlexibleFrame &frame, const ProposedSize &proposal, QSizeF childSize);

} // namespace vorn
