#include "board/node/ContentNodes.h"

namespace vorn {

// Not drawn yet.

View sectionNode(const DefNodeView &)
{
    return View();
}

View groupBoxNode(const DefNodeView &)
{
    return View();
}

View labelNode(const DefNodeView &)
{
    return View();
}

View linkNode(const DefNodeView &)
{
    return View();
}

View labeledContentNode(const DefNodeView &)
{
    return View();
}

} // namespace vorn
