#pragma once

#include "protocol/JSONValue.h"

namespace vorn {

// The inset of a card template or a live tree on its stage: 24 points around a tree whose root
// is a "VStack" without "padding" of its own, else 0. Shared by the card player and the live
// canvas.
double templatePadding(const JSONValue &tree);

} // namespace vorn
