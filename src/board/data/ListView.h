#pragma once

#include "board/node/DefNodeView.h"

namespace vorn {

// The "List" node: the rows of a query as row cards, maybe in sections.
View listView(const DefNodeView &view);

} // namespace vorn
