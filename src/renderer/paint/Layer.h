#pragma once

#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;

namespace vorn {

// An offscreen picture of part of a tree, in device pixels, for effects QPainter cannot apply
// directly to a group of drawings (antialiased clipping, shadows).
struct Layer
{
    QImage image;
    QPoint origin; // device position of the image's top-left pixel
};

// Paints `draw` into a transparent layer covering `rect` (tree coordinates) as `painter` would
// place it; `draw` receives a painter with the same transform. The layer is empty when `rect` is
// empty or off the device.
Layer paintLayer(QPainter &painter, const QRectF &rect, const std::function<void(QPainter &)> &draw);
// Draws the layer back at its device position.
void drawLayer(QPainter &painter, const Layer &layer, QPointF offset = {});

} // namespace vorn
