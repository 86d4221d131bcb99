#pragma once

#include "renderer/text/TextMetrics.h"

#include <memory>

namespace vorn {

// Shaped texts shared by every tree of the process: a screen drawn again from a fresh tree,
// as the card player and the live canvas do on every change, finds its texts shaped already.
// Emptied before an insertion that finds it full.
std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough);

// What tells one styled text in a font from another.
QString textKey(const AttributedText &text, const QFont &font, bool strikethrough);

} // namespace vorn
