/*
 * Turns small value structs into views: each body() reads its fields and chains ready-made
 * builders with the shared kit colours, keeping no state between calls.
 */
#include "renderer/kit/Components.h"

#include "renderer/kit/KitColors.h"
#include "renderer/view/ViewBuilders.h"

#include <algorithm>

namespace vorn {

View ProgressBar::body() const
{
    // The closure runs when a size is known, by which time this struct may be gone, so it holds
    // its own copy.
    const ProgressBar bar = *this;
    // The fill lies over the track rather than beside it in a stack, so that a fill wider than
    // the area overflows without widening the track.
    return GeometryReader([bar](QSizeF size) {
        // With a width of 200, a fraction of 0.01 and a minWidth of 4, the fill is max(2, 4) = 4.
        const double fillWidth = std::max(size.width() * bar.fraction, bar.minWidth);
        return Capsule(bar.color.opacity(bar.trackOpacity))
            .frame(size.width(), size.height())
            .overlay(Capsule(bar.color).frame(fillWidth, size.height()), Alignment::leading());
    }).frame(std::nullopt, height);
}

View WidgetTitle::body() const
{
    return Text(text)
        .font(Font::system(13, FontWeight::Semibold))
        .foregroundStyle(secondaryLabelColor())
        .lineLimit(2)
        .fixedSize(false, true);
}

View GroupHeader::body() const
{
    std::vector<View> row {
        Text(title).font(Font::system(17, FontWeight::Semibold)).foregroundStyle(labelColor()), Spacer()
    };
    if (detail)
        row.push_back(Text(*detail).font(Font::system(14)).foregroundStyle(secondaryLabelColor()));
    return HStack(std::move(row)).alignment(VerticalAlignment::FirstTextBaseline);
}

std::optional<View> changeEdge(bool changed, double radius)
{
    if (!changed)
        return std::nullopt;
    // The strip is 3 wide and is then set in a frame filling the whole area. Clipping comes after
    // that, so the radius rounds the card's corners and not those of the strip.
    return Rectangle(changeTint())
        .frame(3.0, std::nullopt)
        .frame(FlexibleFrame {
            .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::leading() })
        .clipShape(Shape::roundedRectangle(radius))
        .allowsHitTesting(false);
}

} // namespace vorn
