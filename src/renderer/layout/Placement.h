#pragma once

#include "renderer/core/Geometry.h"

namespace vorn {

// The offset along one axis that puts a child of `length` at `alignment` (0 leading or top,
// 0.5 centre, 1 trailing or bottom) inside `available`.
double alignedOffset(double available, double length, double alignment);
double fraction(HorizontalAlignment alignment);
// First-text-baseline alignment counts as top here; stacks handle it themselves.
double fraction(VerticalAlignment alignment);

// The rectangle of `size` placed at `alignment` inside `bounds`.
QRectF alignedRect(const QRectF &bounds, QSizeF size, Alignment alignment);

// A proposal with `insets` taken off each given axis, never below 0.
ProposedSize inset(const ProposedSize &proposal, const EdgeInsets &insets);

} // namespace vorn
