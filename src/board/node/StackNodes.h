#pragma once

#include "board/node/DefNodeView.h"

namespace vorn {

// The containers and spacing nodes the node view draws itself.
View vStackNode(const DefNodeView &view);
View zStackNode(const DefNodeView &view);
View hStackNode(const DefNodeView &view);
View gridNode(const DefNodeView &view);
View dividerNode(const DefNodeView &view);
View spacerNode(const DefNodeView &view);

} // namespace vorn
