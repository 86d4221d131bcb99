/*
 * A handle on a text node whose setting returns a view for chaining.
 */
#pragma once

#include "renderer/view/View.h"

namespace vorn {

class TextNode;

class TextView : public View
{
public:
    explicit TextView(std::shared_ptr<TextNode> node);

    TextView strikethrough(bool active = true) const;

private:
    TextNode *text() const;
};

} // namespace vorn
