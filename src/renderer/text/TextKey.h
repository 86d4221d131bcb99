#pragma once

#include "renderer/text/AttributedText.h"

#include <QFont>

namespace vorn {

// What tells one styled text in a font from another: the font, the styles of the spans and the
// whole text, so that a key costs as much memory as its text again.
QString textKey(const AttributedText &text, const QFont &font, bool strikethrough);

} // namespace vorn
