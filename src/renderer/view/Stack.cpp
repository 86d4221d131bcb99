/*
 * Each setter writes straight into the style of the node the stack holds and returns a copy of the
 * handle, so calls chain without adding a node to the tree.
 */
#include "renderer/view/Stack.h"

#include "renderer/node/StackNode.h"

namespace vorn {

Stack::Stack(std::shared_ptr<StackNode> node)
    : View(std::move(node))
{
}

StackNode *Stack::stack() const
{
    // Needs no runtime check because the constructor accepts nothing but a StackNode.
    return static_cast<StackNode *>(node());
}

Stack Stack::spacing(double spacing) const
{
    stack()->style().spacing = spacing;
    return *this;
}

Stack Stack::alignment(HorizontalAlignment alignment) const
{
    // Both overloads write the same field, so the later call wins: Leading and then Bottom leaves
    // End.
    stack()->style().alignment = alignment == HorizontalAlignment::Leading ? CrossAlignment::Start
        : alignment == HorizontalAlignment::Trailing                       ? CrossAlignment::End
                                                                           : CrossAlignment::Center;
    return *this;
}

Stack Stack::alignment(VerticalAlignment alignment) const
{
    // With no default case, a value outside these four would leave the alignment as it was.
    switch (alignment) {
    case VerticalAlignment::Top:
        stack()->style().alignment = CrossAlignment::Start;
        break;
    case VerticalAlignment::Center:
        stack()->style().alignment = CrossAlignment::Center;
        break;
    case VerticalAlignment::Bottom:
        stack()->style().alignment = CrossAlignment::End;
        break;
    case VerticalAlignment::FirstTextBaseline:
        stack()->style().alignment = CrossAlignment::FirstTextBaseline;
        break;
    }
    return *this;
}

} // namespace vorn
