#pragma once

#include "renderer/view/View.h"

#include <optional>

namespace vorn {

// Lays content on a rounded card surface of its own size: filled with `fill` when set, otherwise
// with the environment's card fill (the kit's `cardFill` unless a surrounding view set another).
struct VornCardSurface
{
    double radius = 0;
    std::optional<AppearanceColor> fill {};

    View body(const View &content) const;
};

} // namespace vorn
