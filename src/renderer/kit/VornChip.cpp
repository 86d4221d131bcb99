/*
 * Draws a capsule label whose text and fill colours are chosen separately, by labelInk() and
 * capsuleFill(), and joined in body(). Both test `selected` first, which keeps the reversed pair
 * together.
 */
#include "renderer/kit/VornChip.h"

#include "renderer/kit/KitColors.h"
#include "renderer/kit/SymbolImage.h"
#include "renderer/kit/VornColors.h"
#include "renderer/view/ViewBuilders.h"

namespace vorn {

AppearanceColor VornChip::labelInk() const
{
    if (selected)
        return contrastInk();
    if (ink)
        return *ink;
    if (color)
        return readableInk(*color);
    return labelColor();
}

// The ink plays no part here: a chip with an ink but no hue still gets the secondary fill.
AppearanceColor VornChip::capsuleFill() const
{
    if (selected)
        return labelColor();
    if (color)
        return color->opacity(0.15);
    return secondaryFill();
}

View VornChip::body() const
{
    const bool small = size == Size::Small;
    const Font font = small ? Font::system(12, FontWeight::Medium) : Font::system(14, FontWeight::Semibold);
    std::vector<View> row;
    // The symbol takes the font's point size, 12 or 14, to match the text.
    if (systemImage)
        row.push_back(SymbolImage(*systemImage, font.size()));
    row.push_back(Text(text).lineLimit(1));
    return HStack(std::move(row))
        .spacing(4)
        .font(font)
        .padding(small ? EdgeInsets { 4, 8, 4, 8 } : EdgeInsets { 7, 12, 7, 12 })
        .foregroundStyle(labelInk())
        .background(Capsule(capsuleFill()));
}

} // namespace vorn
