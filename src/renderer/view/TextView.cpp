/*
 * Text settings go straight into the held TextNode, which the constructor's parameter type makes
 * the downcast rely on.
 */
#include "renderer/view/TextView.h"

#include "renderer/node/TextNode.h"

namespace vorn {

TextView::TextView(std::shared_ptr<TextNode> node)
    : View(std::move(node))
{
}

TextNode *TextView::text() const
{
    return static_cast<TextNode *>(node());
}

TextView TextView::strikethrough(bool active) const
{
    text()->setStrikethrough(active);
    return *this;
}

} // namespace vorn
