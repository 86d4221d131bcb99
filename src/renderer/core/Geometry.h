/*
 * The small value types in which layout is expressed: what a parent offers, where a child sits in
 * a larger box, and how much room is kept around it. They hold no references and do no layout
 * themselves. Leading is the x = 0 side in unit coordinates.
 */
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <limits>
#include <optional>

namespace vorn {

// Being a real infinity, it survives taking a finite length away, such as padding, but unbounded
// minus unbounded is NaN.
inline constexpr double unbounded = std::numeric_limits<double>::infinity();

// What a parent offers a child on each axis: a length, nothing (the child answers with its
// ideal length), 0 (its minimum) or `unbounded` (its maximum).
struct ProposedSize
{
    // Unset and 0 are different offers: unset asks for the ideal length, 0 for the minimum.
    std::optional<double> width;
    std::optional<double> height;

    static ProposedSize ideal() { return {}; }
    static ProposedSize zero() { return { 0.0, 0.0 }; }
    static ProposedSize infinity() { return { unbounded, unbounded }; }
    static ProposedSize of(QSizeF size) { return { size.width(), size.height() }; }

    // A missing axis becomes the fallback length.
    QSizeF replacingUnspecified(QSizeF fallback) const
    {
        // Only a missing axis is filled in; 0 and `unbounded` pass through. An offer of no width
        // and height 0 with a fallback of 10 × 20 gives 10 × 0.
        return { width.value_or(fallback.width()), height.value_or(fallback.height()) };
    }

    // Lengths compare exactly, so offers of 100 and 100.001 are distinct. Two unbounded lengths
    // are equal, but NaN equals nothing, not even itself.
    friend bool operator==(const ProposedSize &, const ProposedSize &) = default;
};

enum class Axis { Horizontal, Vertical };

enum class HorizontalAlignment { Leading, Center, Trailing };
enum class VerticalAlignment { Top, Center, Bottom, FirstTextBaseline };

// One of the nine positions of a child inside a larger box.
struct Alignment
{
    // center() returns a default value, so these two defaults must stay Center.
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Center;

    static constexpr Alignment topLeading()
    {
        return { HorizontalAlignment::Leading, VerticalAlignment::Top };
    }
    static constexpr Alignment top() { return { HorizontalAlignment::Center, VerticalAlignment::Top }; }
    static constexpr Alignment topTrailing()
    {
        return { HorizontalAlignment::Trailing, VerticalAlignment::Top };
    }
    static constexpr Alignment leading()
    {
        return { HorizontalAlignment::Leading, VerticalAlignment::Center };
    }
    static constexpr Alignment center() { return {}; }
    static constexpr Alignment trailing()
    {
        return { HorizontalAlignment::Trailing, VerticalAlignment::Center };
    }
    static constexpr Alignment bottomLeading()
    {
        return { HorizontalAlignment::Leading, VerticalAlignment::Bottom };
    }
    static constexpr Alignment bottom() { return { HorizontalAlignment::Center, VerticalAlignment::Bottom }; }
    static constexpr Alignment bottomTrailing()
    {
        return { HorizontalAlignment::Trailing, VerticalAlignment::Bottom };
    }

    friend bool operator==(const Alignment &, const Alignment &) = default;
};

// A point in a box in unit coordinates: (0, 0) is the top-leading corner, (1, 1) the bottom-trailing.
struct UnitPoint
{
    double x = 0.5;
    double y = 0.5;

    static constexpr UnitPoint center() { return {}; }
    static constexpr UnitPoint top() { return { 0.5, 0 }; }
    static constexpr UnitPoint bottom() { return { 0.5, 1 }; }
    static constexpr UnitPoint leading() { return { 0, 0.5 }; }
    static constexpr UnitPoint trailing() { return { 1, 0.5 }; }
    static constexpr UnitPoint topLeading() { return { 0, 0 }; }

    QPointF in(const QRectF &rect) const
    {
        // Coordinates outside 0…1 give points outside the box. For a box at (10, 20) of size 100 ×
        // 40, bottom() is (10 + 50, 20 + 40) = (60, 60).
        return { rect.left() + x * rect.width(), rect.top() + y * rect.height() };
    }
};

struct EdgeInsets
{
    // The factories below fill these by position, so the order top, leading, bottom, trailing must
    // hold.
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    static EdgeInsets all(double length) { return { length, length, length, length }; }
    static EdgeInsets horizontal(double length) { return { 0, length, 0, length }; }
    static EdgeInsets vertical(double length) { return { length, 0, length, 0 }; }

    // The total taken on the axis, not one side: horizontal(12) has width() 24 and height() 0.
    double width() const { return leading + trailing; }
    double height() const { return top + bottom; }
};

} // namespace vorn
