/*
 * Padding goes on before the stretching frame, and the card surface around both, so the card fills
 * the offered space while its content stays top-leading.
 */
#include "board/layout/DefTile.h"

namespace vorn {

namespace {

constexpr double tilePadding = 12;

} // namespace

View DefTile::body(const View &content) const
{
    const DefTheme &theme = ctx.def.theme;
    FlexibleFrame frame { .maxWidth = unbounded, .alignment = Alignment::topLeading() };
    if (fills)
        frame.maxHeight = unbounded;
    return VornCardSurface { .radius = theme.cornerRadius() }.body(
        content.padding(tilePadding * theme.densityScale()).frame(frame));
}

} // namespace vorn
