#pragma once

#include <QtGlobal>
#include <cmath>
#include <limits>

namespace vorn {

// A server number as a whole number, cut toward zero. Casting a double that is not finite or
// lies outside the 64-bit range is undefined, so such values are clamped first: not-a-number
// reads as 0, and values beyond either end as that end.
inline qint64 wholeNumber(double x)
{
    if (std::isnan(x))
        return 0;
    // 2^63 is exactly representable; every double below it converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    if (x >= limit)
        return std::numeric_limits<qint64>::max();
    if (x <= -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(x);
}

// Rounded half away from zero, then clamped like wholeNumber().
inline qint64 roundedWholeNumber(double x)
{
    return wholeNumber(std::round(x));
}

} // namespace vorn
