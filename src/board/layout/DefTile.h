#pragma once

#include "board/context/DefContext.h"
#include "renderer/Renderer.h"

namespace vorn {

// Content as a rounded card tile: padded 12 points times the density, as wide as offered and,
// inside a grid cell, as high as the cell, on the card surface of the theme's corner radius.
struct DefTile
{
    const DefContext &ctx;
    // The tile stands in a grid cell (the node view's fillsCell).
    bool fills = false;

    View body(const View &content) const;
};

} // namespace vorn
