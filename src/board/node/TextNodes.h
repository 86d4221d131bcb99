#pragma once

#include "board/node/DefNodeView.h"

namespace vorn {

// The text nodes the node view draws itself: templated text, the row's Markdown body and a
// time.
View textNode(const DefNodeView &view);
View bodyNode(const DefNodeView &view);
View timeNode(const DefNodeView &view);

} // namespace vorn
