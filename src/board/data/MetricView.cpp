#include "board/data/MetricView.h"

namespace vorn {

// Not drawn yet.
View metricView(const DefNodeView &)
{
    return View();
}

} // namespace vorn
