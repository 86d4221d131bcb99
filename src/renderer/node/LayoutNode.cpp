/*
 * Lets a custom Layout size and place a node's children. The node wraps the children in Subview
 * handles and forwards sizing and placing to the layout, which calls back through the handles to
 * measure and place each child.
 */
#include "renderer/node/LayoutNode.h"

#include "renderer/node/ZStackNode.h"

namespace vorn {

Layout::~Layout() = default;

void Subview::place(QPointF position, UnitPoint anchor, const ProposedSize &proposal) const
{
    const QSizeF size = m_node->measure(proposal, *m_pass);
    // The anchor is a fraction of the measured size: a 40 by 20 child placed at (100, 50) by
    // anchor (0.5, 0.5) gets its top left corner at (80, 40).
    m_node->place(QRectF(position.x() - anchor.x * size.width(), position.y() - anchor.y * size.height(),
                      size.width(), size.height()),
        *m_pass);
}

void LayoutNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    m_environment = environment;
    const EnvironmentPtr &inside = outsideStack(environment, m_inside);
    for (const NodePtr &child : m_children)
        child->resolve(inside, pass);
}

// The handles hold plain pointers to the children and the pass, so a layout must not keep them
// beyond the call.
Subviews LayoutNode::subviews(const LayoutPass &pass) const
{
    Subviews result;
    result.reserve(m_children.size());
    for (const NodePtr &child : m_children)
        result.emplace_back(child.get(), pass);
    return result;
}

QSizeF LayoutNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass)
{
    return m_layout->sizeThatFits(proposal, subviews(pass));
}

void LayoutNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    m_layout->placeSubviews(frame, ProposedSize::of(frame.size()), subviews(pass));
}

std::vector<Node *> LayoutNode::children() const
{
    std::vector<Node *> result;
    for (const NodePtr &child : m_children)
        result.push_back(child.get());
    return result;
}

} // namespace vorn
