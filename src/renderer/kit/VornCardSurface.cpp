/*
 * Puts a rounded rectangle behind content, with the colour fixed by the struct or looked up in the
 * environment.
 */
#include "renderer/kit/VornCardSurface.h"

#include "renderer/kit/KitColors.h"
#include "renderer/view/ViewBuilders.h"

namespace vorn {

View VornCardSurface::body(const View &content) const
{
    if (fill)
        return content.background(RoundedRectangle(radius, *fill));
    // Copied so that the closure does not depend on this struct's lifetime.
    const double cornerRadius = radius;
    return content.background(EnvironmentReader([cornerRadius](const Environment &env) {
        return RoundedRectangle(cornerRadius, env.vornCardFill.value_or(cardFill()));
    }));
}

} // namespace vorn
