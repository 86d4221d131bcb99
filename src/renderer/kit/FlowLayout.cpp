/*
 * Flows children into lines by walking them twice with the same rule: sizeThatFits adds up the
 * line heights, placeSubviews hands out positions. Both must measure at the ideal size and break
 * at the same child, or the reported height no longer matches what is placed.
 */
#include "renderer/kit/FlowLayout.h"

#include "renderer/view/ViewBuilders.h"

#include <algorithm>

namespace vorn {

View FlowLayout::make(double spacing, std::vector<View> children)
{
    return CustomLayout(std::make_shared<FlowLayout>(spacing), std::move(children));
}

QSizeF FlowLayout::sizeThatFits(const ProposedSize &proposal, const Subviews &subviews) const
{
    const double available = proposal.width.value_or(unbounded);
    double x = 0, y = 0, lineHeight = 0;
    for (const Subview &subview : subviews) {
        const QSizeF size = subview.sizeThatFits(ProposedSize::ideal());
        // With 100 available and spacing 10, widths 60 and 30 share a line (70 + 30 is not above
        // 100); a third child starts the next.
        if (x > 0 && x + size.width() > available) {
            y += lineHeight + m_spacing;
            x = 0;
            lineHeight = std::max(0.0, size.height());
        } else {
            lineHeight = std::max(lineHeight, size.height());
        }
        x += size.width() + m_spacing;
    }
    // The loop adds a line's height when the next line starts, so the last one is added here.
    return { available, y + lineHeight };
}

void FlowLayout::placeSubviews(const QRectF &bounds, const ProposedSize &, const Subviews &subviews) const
{
    double x = bounds.left(), y = bounds.top(), lineHeight = 0;
    for (const Subview &subview : subviews) {
        const QSizeF size = subview.sizeThatFits(ProposedSize::ideal());
        if (x + size.width() > bounds.right() && x > bounds.left()) {
            x = bounds.left();
            y += lineHeight + m_spacing;
            lineHeight = 0;
        }
        subview.place(QPointF(x, y));
        lineHeight = std::max(lineHeight, size.height());
        x += size.width() + m_spacing;
    }
}

} // namespace vorn
