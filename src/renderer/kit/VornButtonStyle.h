#pragma once

#include "renderer/core/Color.h"
#include "renderer/view/View.h"

#include <functional>
#include <optional>
#include <variant>

namespace vorn {

// The capsule look of the kit's buttons.
struct VornButtonStyle
{
    struct Tinted
    {
        AppearanceColor tint;
        std::optional<AppearanceColor> ink;
    };
    struct Primary
    {
    };
    struct Secondary
    {
    };
    using Kind = std::variant<Tinted, Primary, Secondary>;

    Kind kind = Primary {};
    bool fullWidth = false;
    // The fill of a primary button; the other kinds ignore it.
    AppearanceColor color {};

    AppearanceColor foreground() const;
    AppearanceColor fill() const;

    // The styled label: drawn at 0.75 opacity while pressed.
    View makeBody(const View &label, bool pressed) const;
    // A button with this style; its whole capsule takes the clicks.
    View button(const View &label, std::function<void()> action) const;
};

} // namespace vorn
