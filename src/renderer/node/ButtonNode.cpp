/*
 * Shows a body built from the label and the pressed flag, and forwards measuring, placing and
 * baseline queries to it. resolve must come before those calls, since it creates the body; it
 * builds a new one only when the flag has changed.
 */
#include "renderer/node/ButtonNode.h"

namespace vorn {

void ButtonNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    if (!m_body || m_bodyPressed != m_pressed) {
        m_body = m_style ? m_style(m_label, m_pressed) : m_label;
        m_bodyPressed = m_pressed;
    }
    m_environment = environment;
    m_body->resolve(environment, pass);
}

QSizeF ButtonNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass)
{
    return m_body->measure(proposal, pass);
}

void ButtonNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    m_body->place(frame, pass);
}

double ButtonNode::firstBaseline(QSizeF size, const LayoutPass &pass)
{
    return m_body->firstBaseline(size, pass);
}

double ButtonNode::layoutPriority() const
{
    if (style.layoutPriority)
        return *style.layoutPriority;
    // The label answers until the first resolve has built a body.
    return m_body ? m_body->layoutPriority() : m_label->layoutPriority();
}

std::vector<Node *> ButtonNode::children() const
{
    if (!m_body)
        return {};
    return { m_body.get() };
}

Node *ButtonNode::hitTest(QPointF point)
{
    // Answers with the button itself, so nodes inside the body are never the target.
    return layout.frame.contains(point) ? this : nullptr;
}

bool ButtonNode::click()
{
    if (m_action)
        m_action();
    return true;
}

bool ButtonNode::setPressed(bool pressed)
{
    // True reports a change; the body follows at the next resolve.
    if (m_pressed == pressed)
        return false;
    m_pressed = pressed;
    return true;
}

} // namespace vorn
