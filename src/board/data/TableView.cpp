#include "board/data/TableView.h"

namespace vorn {

// Not drawn yet.
View tableView(const DefNodeView &)
{
    return View();
}

} // namespace vorn
