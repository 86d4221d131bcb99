#pragma once

#include "renderer/core/Color.h"

namespace vorn {

// A readable ink for a hue: the label colour mixed 45 % toward it, in a perceptual space.
AppearanceColor readableInk(const AppearanceColor &hue);

} // namespace vorn
