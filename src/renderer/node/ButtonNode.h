#pragma once

#include "renderer/node/Node.h"

#include <functional>

namespace vorn {

// A button: its look is built by a style from the label and the pressed flag, and its whole
// frame takes clicks.
class ButtonNode : public Node
{
public:
    using Style = std::function<NodePtr(NodePtr label, bool pressed)>;

    ButtonNode(NodePtr label, std::function<void()> action, Style buttonStyle)
        : m_label(std::move(label))
        , m_action(std::move(action))
        , m_style(std::move(buttonStyle))
    {
    }

    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;
    double firstBaseline(QSizeF size, const LayoutPass &pass) override;
    double layoutPriority() const override;
    std::vector<Node *> children() const override;
    Node *hitTest(QPointF point) override;
    bool click() override;
    bool setPressed(bool pressed) override;
    bool isPressed() const { return m_pressed; }

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    NodePtr m_label;
    std::function<void()> m_action;
    Style m_style;
    bool m_pressed = false;
    NodePtr m_body;
    bool m_bodyPressed = false;
};

} // namespace vorn
