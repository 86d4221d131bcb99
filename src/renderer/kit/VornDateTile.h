#pragma once

#include "renderer/core/Color.h"
#include "renderer/view/View.h"

#include <QString>
#include <optional>

namespace vorn {

// A month-and-day tile on a faint tile of its hue.
struct VornDateTile
{
    QString month {}; // shown upper-cased
    QString day {};
    AppearanceColor color {};
    std::optional<AppearanceColor> ink {}; // the month's colour; a readable ink of `color` when unset

    View body() const;
};

} // namespace vorn
