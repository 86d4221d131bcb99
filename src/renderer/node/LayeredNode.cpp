/*
 * Lays out a main child and a secondary layer over the same frame. Sizing is inherited and asks
 * only the child, so the layer never affects the size; it is measured against the finished frame
 * and aligned in it.
 */
#include "renderer/node/LayeredNode.h"

#include "renderer/layout/Placement.h"
#include "renderer/node/ZStackNode.h"

namespace vorn {

void LayeredNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    ModifierNode::resolve(environment, pass);
    m_layer->resolve(outsideStack(environment, m_layerEnvironment), pass);
}

void LayeredNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    m_child->place(frame, pass);
    m_layer->place(
        alignedRect(frame, m_layer->measure(ProposedSize::of(frame.size()), pass), m_alignment), pass);
}

void LayeredNode::paint(PaintContext &context) const
{
    if (m_position == Position::Behind) {
        m_layer->paint(context);
        m_child->paint(context);
    } else {
        m_child->paint(context);
        m_layer->paint(context);
    }
}

std::vector<Node *> LayeredNode::children() const
{
    // Listed back to front, as painted: Node::hitTest walks this list in reverse, so the view in
    // front is asked first.
    if (m_position == Position::Behind)
        return { m_layer.get(), m_child.get() };
    return { m_child.get(), m_layer.get() };
}

} // namespace vorn
