#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vorn {

// The outline of a filled or clipping shape, fitted to the rectangle it is laid out in.
struct Shape
{
    enum class Kind { Rectangle, RoundedRectangle, Capsule, Circle };

    Kind kind = Kind::Rectangle;
    double cornerRadius = 0;

    static Shape rectangle() { return {}; }
    static Shape roundedRectangle(double radius) { return { Kind::RoundedRectangle, radius }; }
    static Shape capsule() { return { Kind::Capsule, 0 }; }
    // The largest circle centred in the rectangle.
    static Shape circle() { return { Kind::Circle, 0 }; }

    QPainterPath path(const QRectF &rect) const;
};

} // namespace vorn
