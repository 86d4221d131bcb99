#pragma once

#include <QString>

namespace vorn {

// Mixes `color` toward black (toward = 0) or white (toward = 1) in steps of 2% until its WCAG
// contrast ratio with a background of luminance `against` reaches 5, or the target colour is
// reached. Gives "#RRGGBB" in upper case; a text that is not six hexadecimal digits (after one
// optional "#") comes back unchanged.
QString contrastAdjusted(const QString &color, double toward, double against);

// WCAG 2 relative luminance of sRGB channels, each in 0...1.
double relativeLuminance(double red, double green, double blue);

} // namespace vorn
