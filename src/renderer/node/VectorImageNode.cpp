/*
 * Draws an SVG fitted inside the frame, in its own colours or, as a template, as a stencil filled
 * with the foreground colour. Without a valid renderer the natural size is zero and nothing is
 * painted.
 */
#include "renderer/node/VectorImageNode.h"

#include "renderer/kit/KitColors.h"
#include "renderer/node/ImageNode.h"
#include "renderer/paint/Layer.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace vorn {

VectorImageNode::VectorImageNode(std::shared_ptr<QSvgRenderer> renderer, bool isTemplate)
    : m_renderer(std::move(renderer))
    , m_template(isTemplate)
{
}

VectorImageNode::~VectorImageNode() = default;

QSizeF VectorImageNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    const QSizeF natural
        = m_renderer && m_renderer->isValid() ? QSizeF(m_renderer->defaultSize()) : QSizeF(0, 0);
    // Only an axis without an offer takes the natural length: 24 by 24 offered a width of 100 and
    // no height gives 100 by 24.
    return proposal.replacingUnspecified(natural);
}

void VectorImageNode::paint(PaintContext &context) const
{
    const QRectF &frame = layout.frame;
    if (!m_renderer || !m_renderer->isValid() || frame.isEmpty() || !std::isfinite(frame.width())
        || !std::isfinite(frame.height()) || !context.isVisible(frame))
        return;
    const QRectF target = imageRect(m_renderer->defaultSize(), frame, ContentMode::Fit);
    QPainter &painter = *context.painter;
    if (!m_template) {
        m_renderer->render(&painter, target);
        return;
    }
    const Environment &env = environment();
    const QColor ink = env.foreground.value_or(labelColor()).resolve(env.appearance);
    // Tinting needs a layer of its own, since SourceIn on the target would also recolour what is
    // already painted there.
    Layer layer = paintLayer(painter, frame, [&](QPainter &layerPainter) {
        m_renderer->render(&layerPainter, target);
        // The ink must reach every layer pixel at full strength, whatever opacity and transform
        // the painter carries; SourceIn then keeps it only where the image left alpha.
        layerPainter.setOpacity(1);
        layerPainter.resetTransform();
        layerPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        layerPainter.fillRect(
            QRect(0, 0, layerPainter.device()->width(), layerPainter.device()->height()), ink);
    });
    drawLayer(painter, layer);
}

} // namespace vorn
