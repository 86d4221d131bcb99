#pragma once

#include "renderer/node/Node.h"

#include <functional>

namespace vorn {

// Offers key presses to a handler after the views inside it declined them.
class KeyPressNode : public ModifierNode
{
public:
    using Handler = std::function<bool(QKeyCombination)>;

    KeyPressNode(NodePtr child, Handler handler)
        : ModifierNode(std::move(child))
        , m_handler(std::move(handler))
    {
    }

    bool keyPress(QKeyCombination key) override;

private:
    Handler m_handler;
};

} // namespace vorn
