#pragma once

#include "renderer/core/Environment.h"
#include "renderer/view/View.h"

#include <QColor>
#include <QImage>
#include <QKeyCombination>

class QPainter;

namespace vorn {

// Lays `root` out in a box of `size` points: the root is offered that size, takes what it
// answers, and is centred in the box.
void layoutView(const View &root, QSizeF size, const Environment &environment = {});

// Paints a laid-out tree; one point becomes `scale` device pixels. Shapes are antialiased.
void paintView(const View &root, QPainter &painter, double scale = 1);

// Lays out and paints `root` into a new image of `size` × `scale` pixels; a null image when that
// size is not finite, not positive or beyond 16384 pixels a side.
QImage renderImage(const View &root, QSizeF size, const Environment &environment = {}, double scale = 1,
    QColor background = Qt::transparent);

// Input on a laid-out tree, in points. A click goes to the deepest view that takes clicks
// under the point; true when one took it.
bool clickView(const View &root, QPointF point);
// A key goes to the deepest key handler first; true when one handled it.
bool keyPressView(const View &root, QKeyCombination key);

} // namespace vorn
