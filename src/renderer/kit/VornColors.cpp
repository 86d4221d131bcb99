/*
 * Mixes text colours for labels on a faint fill of their hue.
 */
#include "renderer/kit/VornColors.h"

#include "renderer/kit/KitColors.h"

namespace vorn {

AppearanceColor readableInk(const AppearanceColor &hue)
{
    return labelColor().mix(hue, 0.45);
}

} // namespace vorn
