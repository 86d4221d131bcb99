#include "board/layout/DefImageFrame.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

std::optional<double> namedEdge(const std::optional<QString> &size)
{
    if (size == u"small")
        return 44;
    if (size == u"medium")
        return 72;
    if (size == u"large")
        return 120;
    return std::nullopt;
}

// A box as wide as offered whose height follows from an aspect ratio (width ÷ height); its one
// child is laid over it at the box's size.
class AspectBoxLayout : public Layout
{
public:
    explicit AspectBoxLayout(double ratio)
        : m_ratio(ratio)
    {
    }

    QSizeF sizeThatFits(const ProposedSize &proposal, const Subviews &subviews) const override
    {
        double width = proposal.width.value_or(0);
        if (!std::isfinite(width) || !proposal.width) {
            // Without a width to fill, the content's own width stands in.
            width = subviews.empty() ? 0 : subviews.front().sizeThatFits({}).width();
        }
        width = std::max(0.0, width);
        return { width, width / m_ratio };
    }

    void placeSubviews(const QRectF &bounds, const ProposedSize &, const Subviews &subviews) const override
    {
        for (const Subview &subview : subviews)
            subview.place(bounds.center(), UnitPoint::center(), ProposedSize::of(bounds.size()));
    }

private:
    double m_ratio;
};

} // namespace

View DefImageFrame::body(const View &content) const
{
    const bool tall = shape == u"tall";
    if (thumb)
        return content.frame(56.0, tall ? 80.0 : 56.0);
    if (const std::optional<double> edge = namedEdge(size)) {
        const double height = tall ? *edge * 1.5 : shape == u"wide" ? *edge * 9 / 16 : *edge;
        return content.frame(*edge, height);
    }
    if (beside && tall)
        return content.frame(120.0, 180.0);
    if (beside && shape == u"square")
        return content.frame(120.0, 120.0);
    if (shape == u"circle")
        return content.frame(56.0, 56.0);
    const double ratio = shape == u"wide" ? 16.0 / 9 : tall ? 2.0 / 3 : 1;
    return CustomLayout(std::make_shared<AspectBoxLayout>(ratio), { content });
}

} // namespace vorn
