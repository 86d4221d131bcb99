#include "board/data/ChartView.h"

namespace vorn {

// Not drawn yet.
View chartView(const DefNodeView &)
{
    return View();
}

} // namespace vorn
