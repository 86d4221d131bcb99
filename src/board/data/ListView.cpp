#include "board/data/ListView.h"

namespace vorn {

// Not drawn yet.
View listView(const DefNodeView &)
{
    return View();
}

} // namespace vorn
