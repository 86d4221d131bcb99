#pragma once

#include <QString>
#include <vector>

namespace vorn {

// The value scale of a chart: rounded tick values and the ends of the scale.
struct NiceAxis
{
    std::vector<double> ticks;
    double lo = 0;
    double hi = 1;

    friend bool operator==(const NiceAxis &, const NiceAxis &) = default;
};

// At most about five steps of 1, 2, 2.5 or 5 times a power of ten, from a multiple of the step
// at or below the smallest value (0 when none is negative) to one at or above the largest (0
// when none is positive). Values that are not finite count as missing; no values give 0 and 1.
NiceAxis niceTicks(const std::vector<double> &values);

// A value axis label: millions as "M", thousands as "k", each with up to two fraction digits in
// the current locale ("1.5k", "-2M").
QString abbreviatedNumber(double value);

} // namespace vorn
