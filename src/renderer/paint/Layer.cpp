#include "renderer/paint/Layer.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace vorn {

namespace {

double pixelRatio(const QPainter &painter)
{
    return painter.device() ? painter.device()->devicePixelRatio() : 1;
}

} // namespace

QTransform toLayerPixels(const QPainter &painter)
{
    return painter.combinedTransform();
}

Layer paintLayer(QPainter &painter, const QRectF &rect, const std::function<void(QPainter &)> &draw)
{
    const QTransform transform = toLayerPixels(painter);
    const QRectF mapped = transform.mapRect(rect);
    if (!std::isfinite(mapped.left()) || !std::isfinite(mapped.top()) || !std::isfinite(mapped.right())
        || !std::isfinite(mapped.bottom()))
        return {};
    const double ratio = pixelRatio(painter);
    QRectF bounds(0, 0, painter.device() ? painter.device()->width() * ratio : 0,
        painter.device() ? painter.device()->height() * ratio : 0);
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

void drawLayer(QPainter &painter, const Layer &layer, QPointF offset, double opacity)
{
    if (layer.image.isNull() || !(opacity > 0))
        return;
    painter.save();
    // The device's own scale stays under the world transform: undo it.
    const double ratio = pixelRatio(painter);
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(layer.origin) + offset, layer.image);
    painter.restore();
}

Layer blendLayers(const Layer &from, const Layer &to, double share)
{
    const QRect fromArea(from.origin, from.image.size());
    const QRect toArea(to.origin, to.image.size());
    const QRect area = (from.image.isNull() ? QRect() : fromArea) | (to.image.isNull() ? QRect() : toArea);
    if (area.isEmpty())
        return {};
    Layer blended { QImage(area.size(), QImage::Format_ARGB32_Premultiplied), area.topLeft() };
    blended.image.fill(Qt::transparent);
    QPainter painter(&blended.image);
    const QPointF shift(-area.left(), -area.top());
    drawLayer(painter, from, shift, 1 - share);
    drawLayer(painter, to, shift, share);
    return blended;
}

} // namespace vorn
