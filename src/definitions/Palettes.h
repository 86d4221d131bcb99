#pragma once

#include "definitions/ColorPair.h"

#include <QString>
#include <map>
#include <vector>

namespace vorn {

// The built-in colour tables. Each is built on first use (safe against concurrent first use)
// and never changes. Maps are looked up by exact name, case included.

// The twelve named accents; light and dark are the same colour.
const std::map<QString, ColorPair> &accentPalette();
// Text tones for the same twelve names, readable on light and dark backgrounds.
const std::map<QString, ColorPair> &accentTextPalette();
// "success" and "error".
const std::map<QString, ColorPair> &statusPalette();
// The twelve system colour names ("red", "gray", "white", ...).
const std::map<QString, ColorPair> &systemPalette();
// Chart series colours, taken in order.
const std::vector<ColorPair> &seriesPalette();

} // namespace vorn
