/*
 * Builds the outline of each shape kind from the rectangle given at paint or clip time, measuring
 * roundness by its shorter side.
 */
#include "renderer/core/Shape.h"

#include <algorithm>
#include <cmath>

namespace vorn {

QPainterPath Shape::path(const QRectF &rect) const
{
    QPainterPath path;
    const double shortSide = std::min(rect.width(), rect.height());
    switch (kind) {
    case Kind::Rectangle:
        path.addRect(rect);
        break;
    case Kind::RoundedRectangle: {
        // A radius that is not finite gives square corners. In a 100 × 30 box a radius of 22 is
        // cut to 15.
        const double radius = std::isfinite(cornerRadius) ? std::clamp(cornerRadius, 0.0, shortSide / 2) : 0;
        path.addRoundedRect(rect, radius, radius);
        break;
    }
    case Kind::Capsule:
        path.addRoundedRect(rect, shortSide / 2, shortSide / 2);
        break;
    case Kind::Circle: {
        QRectF square(0, 0, shortSide, shortSide);
        square.moveCenter(rect.center());
        path.addEllipse(square);
        break;
    }
    }
    return path;
}

} // namespace vorn
