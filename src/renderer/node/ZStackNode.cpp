#include "renderer/node/ZStackNode.h"

#include "renderer/layout/Placement.h"

namespace vorn {

const EnvironmentPtr &outsideStack(const EnvironmentPtr &environment, DerivedEnvironment &outside)
{
    if (!environment->stackAxis)
        return environment;
    return outside.from(environment, [](Environment &changed) { changed.stackAxis.reset(); });
}

void ZStackNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    m_environment = environment;
    const EnvironmentPtr &inside = outsideStack(environment, m_inside);
    for (const NodePtr &child : m_children)
        child->resolve(inside, pass);
}

QSizeF ZStackNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass)
{
    QSizeF size(0, 0);
    for (const NodePtr &child : m_children)
        size = size.expandedTo(child->measure(proposal, pass));
    return size;
}

void ZStackNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    for (const NodePtr &child : m_children)
        child->place(
            alignedRect(frame, child->measure(ProposedSize::of(frame.size()), pass), m_alignment), pass);
}

std::vector<Node *> ZStackNode::children() const
{
    std::vector<Node *> result;
    for (const NodePtr &child : m_children)
        result.push_back(child.get());
    return result;
}

} // namespace vorn
