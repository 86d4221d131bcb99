/*
 * Supplies the default behaviour of tree nodes: resolve hands the environment down, measure caches
 * sizes per pass, and place stores the frame before placing the children. keepMeasurements belongs
 * between resolve and measure, so that unchanged subtrees reuse the previous pass's sizes and can
 * skip placing. Node's own traversals for resolving, painting, clicks and keys all rest on
 * children(), so a subclass that holds nodes must list them there or override the traversals.
 */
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
    // Pointers are compared, so an equal environment in a new object also counts as a change.
    if (m_measuredEnvironment != m_environment) {
        // Resolved anew since the measurements were made (content built during layout is):
        // none of them holds.
        cache.pass = 0;
        // Otherwise place could still take the subtree for unchanged and return early.
        cache.keptInPass = 0;
        m_measuredEnvironment = m_environment;
    }
    if (const QSizeF *size = cachedMeasurement(cache, pass, proposal))
        return *size;
    ++cache.measurements;
    const QSizeF size = sizeThatFits(proposal, pass);
    storeMeasurement(cache, pass, proposal, size);
    return size;
}

bool Node::keepMeasurements(const LayoutPass &pass)
{
    // A tree's first pass has nothing to keep.
    if (pass.previous == 0)
        return false;
    // In the loop below the call stands left of &&, since the other way round the first false
    // would skip the remaining children.
    bool kept = cache.pass == pass.previous && m_measuredEnvironment == m_environment;
    // Every child is visited: an unchanged subtree keeps its measurements under a changed parent.
    for (Node *child : children())
        kept = child->keepMeasurements(pass) && kept;
    if (kept) {
        // Relabelling the table makes its entries count in the new pass without copying them.
        cache.pass = pass.id;
        cache.keptInPass = pass.id;
    }
    return kept;
}

void Node::place(const QRectF &frame, const LayoutPass &pass)
{
    // A subtree that kept its measurements places its children where it placed them last time.
    if (cache.keptInPass == pass.id && frame == layout.frame && m_measuredEnvironment == m_environment)
        return;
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
    // Later children are painted over earlier ones, so the search starts from the last to find the
    // topmost first.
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
    // This holds only while the child fills the node exactly; a modifier that shifts or resizes
    // its child has to override it, as FrameNode and PaddingNode do.
    return m_child->firstBaseline(size, pass);
}

double ModifierNode::layoutPriority() const
{
    // A priority set on the modifier wins over the child's, even when it is 0.
    return style.layoutPriority ? *style.layoutPriority : m_child->layoutPriority();
}

void ModifierNode::paint(PaintContext &context) const
{
    m_child->paint(context);
}

} // namespace vorn
