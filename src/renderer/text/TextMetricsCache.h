#pragma once

#include "renderer/text/TextMetrics.h"

#include <memory>

namespace vorn {

// Shaped texts shared by every tree of the process: a screen drawn again from a fresh tree,
// as the card player and the live canvas do on every change, finds its texts shaped already.
// Kept within a budget of memory, those used least recently dropped first; a text too large for
// it alone is shaped for its caller only.
std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough);

} // namespace vorn
