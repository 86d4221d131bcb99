#pragma once

#include "renderer/core/Color.h"

#include <QBrush>

namespace vorn {

// The brush that paints `fill` over `rect` in `appearance`.
QBrush brushFor(const Fill &fill, Appearance appearance, const QRectF &rect);

} // namespace vorn
