#pragma once

#include "board/node/DefNodeView.h"

namespace vorn {

// The "Table" node: the rows of a query in columns.
View tableView(const DefNodeView &view);

} // namespace vorn
