#pragma once

#include "renderer/core/Color.h"
#include "renderer/view/View.h"

#include <QString>
#include <optional>

namespace vorn {

// A capsule label with an optional symbol before it.
struct VornChip
{
    enum class Size { Small, Regular };

    QString text {};
    std::optional<AppearanceColor> color {};
    std::optional<AppearanceColor> ink {};
    bool selected = false;
    std::optional<QString> systemImage {};
    Size size = Size::Regular;

    // The label colour and capsule fill, first rule that applies: a selected chip is drawn in
    // reverse; an ink wins over a hue; without either, label colour on the secondary fill.
    AppearanceColor labelInk() const;
    AppearanceColor capsuleFill() const;

    View body() const;
};

} // namespace vorn
