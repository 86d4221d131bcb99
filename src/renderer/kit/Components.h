#pragma once

#include "renderer/core/Color.h"
#include "renderer/view/View.h"

#include <QString>
#include <optional>

namespace vorn {

// A 4-point high bar as wide as offered: a faded track and over it, from the leading edge, a
// fill of max(width × fraction, minWidth). The fraction is the caller's to keep within 0…1.
struct ProgressBar
{
    static constexpr double height = 4;

    double fraction = 0;
    AppearanceColor color {};
    double trackOpacity = 0.15;
    double minWidth = 0;

    View body() const;
};

// A small title above a widget, on at most two lines that are never squeezed.
struct WidgetTitle
{
    QString text {};

    View body() const;
};

// A section title with an optional detail pushed to the trailing edge, on one baseline.
struct GroupHeader
{
    QString title {};
    std::optional<QString> detail {};

    View body() const;
};

// The accent bar of a changed card, laid over the card and following its rounded corners;
// nothing when the card is unchanged. It takes no clicks.
std::optional<View> changeEdge(bool changed, double radius);

} // namespace vorn
