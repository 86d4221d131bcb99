#include "renderer/node/Node.h"

namespace vorn {

Node::~Node() = default;

void Node::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    m_environment = environment;
    for (Node *child : children())
        child->resolve(environment, pass);
}

QSizeF Node::measure(const ProposedSize &proposal, const LayoutPass &pass)
{
    if (const QSizeF *size = cachedMeasurement(cache, pass, proposal))
        return *size;
    ++cache.measurements;
    const QSizeF size = sizeThatFits(proposal, pass);
    storeMeasurement(cache, pass, proposal, size);
    return size;
}

void Node::place(const QRectF &frame, const LayoutPass &pass)
{
    layout.frame = frame;
    placeChildren(frame, pass);
}

double Node::firstBaseline(QSizeF size, const LayoutPass &)
{
    return size.height();
}

double Node::layoutPriority() const
{
    return style.layoutPriority.value_or(0);
}

void Node::paint(PaintContext &context) const
{
    for (Node *child : children())
        child->paint(context);
}

Node *Node::hitTest(QPointF point)
{
    const std::vector<Node *> kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (Node *hit = (*it)->hitTest(point))
            return hit;
    }
    return nullptr;
}

bool Node::keyPress(QKeyCombination key)
{
    for (Node *child : children()) {
        if (child->keyPress(key))
            return true;
    }
    return false;
}

void Node::placeChildren(const QRectF &, const LayoutPass &) { }

void ModifierNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    m_environment = environment;
    m_child->resolve(environment, pass);
}

QSizeF ModifierNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass)
{
    return m_child->measure(proposal, pass);
}

void ModifierNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    m_child->place(frame, pass);
}

double ModifierNode::firstBaseline(QSizeF size, const LayoutPass &pass)
{
    return m_child->firstBaseline(size, pass);
}

double ModifierNode::layoutPriority() const
{
    return style.layoutPriority ? *style.layoutPriority : m_child->layoutPriority();
}

void ModifierNode::paint(PaintContext &context) const
{
    m_child->paint(context);
}

} // namespace vorn
