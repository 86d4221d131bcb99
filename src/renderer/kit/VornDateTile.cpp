/*
 * Stacks the upper-cased month over the day on a rounded, faintly tinted background.
 */
#include "renderer/kit/VornDateTile.h"

#include "renderer/kit/VornColors.h"
#include "renderer/view/ViewBuilders.h"

namespace vorn {

View VornDateTile::body() const
{
    // The day sets no colour and takes the surrounding one. The minimum width of 44 keeps tiles
    // with short texts equally wide.
    return VStack({ Text(month.toUpper())
                          .font(Font::system(12, FontWeight::Medium))
                          .foregroundStyle(ink ? *ink : readableInk(color)),
                      Text(day).font(Font::system(22, FontWeight::Bold)) })
        .spacing(0)
        .frame(FlexibleFrame { .minWidth = 44 })
        .padding(EdgeInsets::vertical(4))
        .background(RoundedRectangle(8, color.opacity(0.15)));
}

} // namespace vorn
