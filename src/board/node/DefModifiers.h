#pragma once

#include "board/context/DefContext.h"
#include "renderer/Renderer.h"

#include <QColor>
#include <optional>

namespace vorn {

// The modifiers every drawn node takes from its keys, from the inside out: "lineLimit",
// "foregroundStyle", "padding" (times the theme's density) and "background" (a rounded
// rectangle of the theme's small radius behind the padded content).
struct DefModifiers
{
    // The node; a node that is no object has no modifier keys.
    const JSONValue &node;
    const DefContext &ctx;
    Appearance scheme = Appearance::Light;

    View body(const View &content) const;

    // The colour named by "background": "card" and "inset" are the kit's fills, other names
    // theme or palette colours; none for anything else.
    std::optional<AppearanceColor> backgroundColor() const;
    // The rounded shape drawn behind the content in `color`.
    View backgroundShape(const AppearanceColor &color) const;
    // "lineLimit" truncated toward zero and kept within the range of an int.
    std::optional<int> lineLimit() const;
};

} // namespace vorn
