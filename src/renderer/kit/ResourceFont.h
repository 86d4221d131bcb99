#pragma once

#include <QString>

namespace vorn {

// The reading font shipped among the application's resources.
inline constexpr auto readingFontName = "iAWriterQuattroS-Regular";

// Registers the reading font for this process the first time it is called; every call answers
// whether the font can be used. Thread-safe.
bool registerResourceFont();
// The family to ask for the reading font by; empty when it is not registered.
QString readingFontFamily();

} // namespace vorn
