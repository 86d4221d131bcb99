#pragma once

#include "board/node/DefNodeView.h"

namespace vorn {

// The "Metric" node: the number of a query, its label and its change.
View metricView(const DefNodeView &view);

} // namespace vorn
