#include "renderer/paint/Layer.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace vorn {

Layer paintLayer(QPainter &painter, const QRectF &rect, const std::function<void(QPainter &)> &draw)
{
    const QTransform transform = painter.worldTransform();
    const QRectF mapped = transform.mapRect(rect);
    if (!std::isfinite(mapped.left()) || !std::isfinite(mapped.top()) || !std::isfinite(mapped.right())
        || !std::isfinite(mapped.bottom()))
        return {};
    QRectF bounds(0, 0, painter.device() ? painter.device()->width() : 0,
        painter.device() ? painter.device()->height() : 0);
    QRect device = (mapped & bounds).toAlignedRect();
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
