#pragma once

#include "renderer/core/Color.h"

#include <QString>
#include <cstdint>

namespace vorn {

// The colour of a 24-bit RGB value for `appearance`: `dark` when the appearance is dark, `light`
// in every other case.
QColor dynamicColor(Appearance appearance, std::uint32_t dark, std::uint32_t light);

// A hexadecimal colour text ("#4A90D9", "4a90d9", "-1F") as a signed integer: one leading "#" is
// dropped, the rest must be an optional sign and hexadecimal digits fitting in 64 bits, or the
// value is 0. Only the low 24 bits count as a colour.
std::int64_t hexColorValue(const QString &text);

// The kit colours every board view draws with; each made once and shared.
const AppearanceColor &brandAccent();
const AppearanceColor &onBrandAccent();
const AppearanceColor &labelColor();
const AppearanceColor &secondaryLabelColor();
const AppearanceColor &separatorColor();
const AppearanceColor &contrastInk();
const AppearanceColor &cardFill();
const AppearanceColor &secondaryFill();
const AppearanceColor &changeTint();

} // namespace vorn
