#pragma once

#include "renderer/core/Geometry.h"
#include "renderer/view/View.h"

namespace vorn {

class StackNode;

// A vertical or horizontal stack; `spacing` and `alignment` change it in place.
class Stack : public View
{
public:
    explicit Stack(std::shared_ptr<StackNode> node);

    Stack spacing(double spacing) const;
    // Where children line up across a vertical stack.
    Stack alignment(HorizontalAlignment alignment) const;
    // Where children line up across a horizontal stack (first text baseline included).
    Stack alignment(VerticalAlignment alignment) const;

private:
    StackNode *stack() const;
};

} // namespace vorn
