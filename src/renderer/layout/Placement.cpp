/*
 * Arithmetic for positioning a child in a space and for shrinking an offer. An alignment becomes a
 * fraction of the free room, and one formula turns that into an offset on either axis; no state is
 * kept.
 */
#include "renderer/layout/Placement.h"

#include <algorithm>

namespace vorn {

double alignedOffset(double available, double length, double alignment)
{
    // A child longer than the space gets a negative offset: 120 centred in 100 starts at -10 and
    // overflows both sides equally.
    return (available - length) * alignment;
}

double fraction(HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::Leading:
        return 0;
    case HorizontalAlignment::Center:
        return 0.5;
    case HorizontalAlignment::Trailing:
        return 1;
    }
    // A value that matches no case counts as centred.
    return 0.5;
}

double fraction(VerticalAlignment alignment)
{
    switch (alignment) {
    case VerticalAlignment::Top:
    case VerticalAlignment::FirstTextBaseline:
        return 0;
    case VerticalAlignment::Center:
        return 0.5;
    case VerticalAlignment::Bottom:
        return 1;
    }
    return 0.5;
}

QRectF alignedRect(const QRectF &bounds, QSizeF size, Alignment alignment)
{
    return { bounds.left() + alignedOffset(bounds.width(), size.width(), fraction(alignment.horizontal)),
        bounds.top() + alignedOffset(bounds.height(), size.height(), fraction(alignment.vertical)),
        size.width(), size.height() };
}

ProposedSize inset(const ProposedSize &proposal, const EdgeInsets &insets)
{
    auto shrink = [](std::optional<double> length, double by) -> std::optional<double> {
        // An unspecified length stays unspecified, since there is no number to take the insets
        // from.
        if (!length)
            return std::nullopt;
        return std::max(0.0, *length - by);
    };
    return { shrink(proposal.width, insets.width()), shrink(proposal.height, insets.height()) };
}

} // namespace vorn
