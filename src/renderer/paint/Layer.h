#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>
#include <functional>

class QPainter;

namespace vorn {

// An offscreen picture of part of a tree, in device pixels (the device's own, also on a
// high-density screen), for effects QPainter cannot apply directly to a group of drawings
// (antialiased clipping, shadows, fades of a whole picture).
struct Layer
{
    QImage image;
    QPoint origin; // device position of the image's top-left pixel
};

// From a painter's coordinates to the pixels of the layers it paints.
QTransform toLayerPixels(const QPainter &painter);

// Paints `draw` into a transparent layer covering `rect` (tree coordinates) as `painter` would
// place it; `draw` receives a painter with the same transform. The layer is empty when `rect` is
// empty or off the device.
Layer paintLayer(QPainter &painter, const QRectF &rect, const std::function<void(QPainter &)> &draw);
// Draws the layer back at its device position, moved by `offset` device pixels, at `opacity`.
void drawLayer(QPainter &painter, const Layer &layer, QPointF offset = {}, double opacity = 1);
// One layer covering both: `from` at 1 − `share` and `to` at `share` over it, as a cross-fade
// shows them at that share.
Layer blendLayers(const Layer &from, const Layer &to, double share);

} // namespace vorn
