/*
 * Sizes a bitmap to the space it is offered and paints it scaled by its content mode, clipped to
 * its frame.
 */
#include "renderer/node/ImageNode.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vorn {

QRectF imageRect(QSizeF imageSize, const QRectF &frame, ContentMode mode)
{
    // An empty image size would put a zero into the divisions below.
    if (mode == ContentMode::Stretch || imageSize.isEmpty())
        return frame;
    const double sx = frame.width() / imageSize.width(), sy = frame.height() / imageSize.height();
    // A 200 by 100 image in a 100 by 100 frame has ratios 0.5 and 1: Fit draws it 100 by 50, Fill
    // 200 by 100 with 50 hanging over on the left and right.
    const double scale = mode == ContentMode::Fit ? std::min(sx, sy) : std::max(sx, sy);
    QRectF rect(0, 0, imageSize.width() * scale, imageSize.height() * scale);
    rect.moveCenter(frame.center());
    return rect;
}

QSizeF ImageNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    return proposal.replacingUnspecified(m_image.deviceIndependentSize());
}

void ImageNode::paint(PaintContext &context) const
{
    if (m_image.isNull() || layout.frame.isEmpty() || !std::isfinite(layout.frame.width())
        || !std::isfinite(layout.frame.height()) || !context.isVisible(layout.frame))
        return;
    QPainter &painter = *context.painter;
    painter.save();
    // Fill can reach past the frame; intersecting also keeps a clip that is already set.
    painter.setClipRect(layout.frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(m_image.deviceIndependentSize(), layout.frame, m_mode), m_image);
    painter.restore();
}

} // namespace vorn
