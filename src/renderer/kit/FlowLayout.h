#pragma once

#include "renderer/node/LayoutNode.h"
#include "renderer/view/View.h"

#include <vector>

namespace vorn {

// Children at their ideal sizes, left to right, wrapping to a new line when the next child would
// pass the right edge and the line already holds one. `spacing` separates neighbours and lines.
// It always takes the whole width it is offered (unbounded when none is offered).
class FlowLayout : public Layout
{
public:
    explicit FlowLayout(double spacing)
        : m_spacing(spacing)
    {
    }

    static View make(double spacing, std::vector<View> children);

    QSizeF sizeThatFits(const ProposedSize &proposal, const Subviews &subviews) const override;
    void placeSubviews(
        const QRectF &bounds, const ProposedSize &proposal, const Subviews &subviews) const override;

private:
    double m_spacing;
};

} // namespace vorn
