#pragma once

#include "board/node/DefNodeView.h"

namespace vorn {

// The "Chart" node: a chart of a query's rows.
View chartView(const DefNodeView &view);

} // namespace vorn
