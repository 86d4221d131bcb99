#pragma once

#include <QImage>

namespace vorn {

// Blurs a premultiplied image in place by three box passes each way, which approximate a
// Gaussian of about `radius` pixels.
void blurImage(QImage &image, double radius);

} // namespace vorn
