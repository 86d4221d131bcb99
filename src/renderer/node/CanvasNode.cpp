#include "renderer/node/CanvasNode.h"

#include "renderer/paint/Layer.h"

#include <QPainter>
#include <cmath>

namespace vorn {

namespace {

// Canvases have no content to be ideal about; offered nothing they take this much.
constexpr double idealLength = 10;

} // namespace

QSizeF CanvasNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    return proposal.replacingUnspecified({ idealLength, idealLength });
}

void CanvasNode::paint(PaintContext &context) const
{
    const QRectF &frame = layout.frame;
    if (!m_draw || !std::isfinite(frame.width()) || !std::isfinite(frame.height())
        || !context.isVisible(frame))
        return;
    QPainter &painter = *context.painter;
    painter.save();
    m_draw(painter, frame, environment());
    painter.restore();
}

void CompositingGroupNode::paint(PaintContext &context) const
{
    QPainter &painter = *context.painter;
    const double opacity = painter.opacity();
    if (opacity >= 1) {
        m_child->paint(context);
        return;
    }
    painter.setOpacity(1);
    // Children may overflow the frame (shadows, overlays): the layer covers what reaches the device.
    const QRectF area = context.visible.isEmpty() ? layout.frame : context.visible;
    Layer layer = paintLayer(painter, area, [&](QPainter &layerPainter) {
        PaintContext inner { &layerPainter, context.visible };
        m_child->paint(inner);
    });
    painter.setOpacity(opacity);
    drawLayer(painter, layer, {}, opacity);
}

} // namespace vorn
