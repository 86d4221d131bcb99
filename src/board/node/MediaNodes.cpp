#include "board/node/MediaNodes.h"

namespace vorn {

// Not drawn yet.

View imageNode(const DefNodeView &)
{
    return View();
}

View progressViewNode(const DefNodeView &)
{
    return View();
}

View gaugeNode(const DefNodeView &)
{
    return View();
}

View tagNode(const DefNodeView &)
{
    return View();
}

View ratingNode(const DefNodeView &)
{
    return View();
}

View checklistNode(const DefNodeView &)
{
    return View();
}

View dateBadgeNode(const DefNodeView &)
{
    return View();
}

View buttonNode(const DefNodeView &)
{
    return View();
}

} // namespace vorn
