/*
 * Connects the stack layout functions to the node interface: resolve tells the children their
 * axis, measuring and placing go through those functions, and painting follows child order, so
 * later children cover earlier ones.
 */
#include "renderer/node/StackNode.h"

namespace vorn {

void StackNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    // The node keeps the outer environment for itself; only its children see this stack's axis.
    m_environment = environment;
    const Axis axis = m_style.axis;
    const EnvironmentPtr &inside
        = m_inside.from(environment, [axis](Environment &changed) { changed.stackAxis = axis; });
    for (const NodePtr &child : m_children)
        child->resolve(inside, pass);
}

QSizeF StackNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass)
{
    StackScratch scratch;
    return stackSize(
        m_style, m_children, distributeStack(m_style, m_children, proposal, pass, scratch), pass, scratch);
}

void StackNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    placeStack(m_style, m_children, frame, pass);
}

double StackNode::firstBaseline(QSizeF size, const LayoutPass &pass)
{
    // The front() calls below need a child; an empty stack has its baseline at the bottom edge.
    if (m_children.empty())
        return size.height();
    StackScratch scratch;
    const std::pmr::vector<QSizeF> sizes
        = distributeStack(m_style, m_children, ProposedSize::of(size), pass, scratch);
    if (m_style.axis == Axis::Vertical)
        return m_children.front()->firstBaseline(sizes.front(), pass);
    const CrossPlacement cross = placeAcrossStack(m_style, m_children, sizes, size.height(), pass, scratch);
    if (m_style.alignment == CrossAlignment::FirstTextBaseline)
        return cross.baseline;
    // A child's baseline counts from its own top, so its offset is added: offset 6 and baseline 12
    // give 18.
    return cross.offsets.front() + m_children.front()->firstBaseline(sizes.front(), pass);
}

void StackNode::paint(PaintContext &context) const
{
    for (const NodePtr &child : m_children)
        child->paint(context);
}

std::vector<Node *> StackNode::children() const
{
    std::vector<Node *> result;
    result.reserve(m_children.size());
    for (const NodePtr &child : m_children)
        result.push_back(child.get());
    return result;
}

} // namespace vorn
