#pragma once

#include <QJsonValue>
#include <cmath>

namespace vorn {

// A whole number the page sent: its fraction dropped; 0 for anything that is no finite number
// within ±2^53, the range in which the page's numbers are exact and fit any integer we keep.
inline qint64 pageInteger(const QJsonValue &value)
{
    constexpr double limit = 9007199254740992.0; // 2^53
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number < -limit || number > limit)
        return 0;
    return qint64(std::trunc(number));
}

} // namespace vorn
