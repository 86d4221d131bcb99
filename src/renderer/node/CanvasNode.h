#pragma once

#include "renderer/node/Node.h"

#include <functional>

namespace vorn {

// Free drawing (charts and the like): takes all it is offered and calls `draw` with a painter
// in tree coordinates, its frame and the environment it is drawn in.
class CanvasNode : public Node
{
public:
    using Draw = std::function<void(QPainter &, const QRectF &, const Environment &)>;

    explicit CanvasNode(Draw draw)
        : m_draw(std::move(draw))
    {
    }

    void paint(PaintContext &context) const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;

private:
    Draw m_draw;
};

// Draws its content into one layer first and then the layer at the current opacity, so that
// overlapping parts fade as one picture instead of showing through each other.
class CompositingGroupNode : public ModifierNode
{
public:
    using ModifierNode::ModifierNode;

    void paint(PaintContext &context) const override;
};

} // namespace vorn
