#pragma once

#include "definitions/ColorPair.h"
#include "definitions/DefTheme.h"

#include <QString>
#include <optional>

namespace vorn {

// Colours named by word in node trees, option tones and chart series: the board theme's own
// names first, then the built-in palettes. Names match exactly, case included.
namespace ColorNames {

// A fill colour: the theme's colours, then the accent, status and system palettes.
std::optional<ColorPair> named(const QString &name, const DefTheme &theme);

// A text colour that reads on a plain light or dark background: theme, status and system
// colours are contrast-adjusted; accents take their stored text tones.
std::optional<ColorPair> textNamed(const QString &name, const DefTheme &theme);

} // namespace ColorNames

} // namespace vorn
