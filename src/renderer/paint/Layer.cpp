#include "renderer/paint/Layer.h"

#include <QPaintDevice>
#include <QPainter>

namespace vorn {

Layer paintLayer(QPainter &painter, const QRectF &rect, const std::function<void(QPainter &)> &draw)
{
    const QTransform transform = painter.worldTransform();
    QRect device = transform.mapRect(rect).toAlignedRect();
    if (QPaintDevice *target = painter.device())
        device &= QRect(0, 0, target->width(), target->height());
    if (device.isEmpty())
        return {};
    Layer layer { QImage(device.size(), QImage::Format_ARGB32_Premultiplied), device.topLeft() };
    layer.image.fill(Qt::transparent);
    QPainter layerPainter(&layer.image);
    layerPainter.setRenderHints(painter.renderHints());
    layerPainter.setOpacity(painter.opacity());
    layerPainter.setWorldTransform(transform * QTransform::fromTranslate(-device.left(), -device.top()));
    draw(layerPainter);
    return layer;
}

void drawLayer(QPainter &painter, const Layer &layer, QPointF offset)
{
    if (layer.image.isNull())
        return;
    painter.save();
    painter.resetTransform();
    painter.setOpacity(1);
    painter.drawImage(QPointF(layer.origin) + offset, layer.image);
    painter.restore();
}

} // namespace vorn
