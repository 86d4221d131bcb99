/*
 * Only the root node is judged, so a VStack nested deeper gets no inset from here.
 */
#include "board/deck/TemplatePadding.h"

namespace vorn {

namespace {

constexpr double stackInset = 24;

} // namespace

double templatePadding(const JSONValue &tree)
{
    const bool bareStack
        = tree[QStringLiteral("type")].string() == u"VStack" && !tree.find(QStringLiteral("padding"));
    return bareStack ? stackInset : 0;
}

} // namespace vorn
