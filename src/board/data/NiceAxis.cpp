#include "board/data/NiceAxis.h"

#include "engine/ValueTexts.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Far more ticks than any chart draws; a step that is tiny beside its ends (1e300 and 1) would
// otherwise ask for billions.
constexpr double maxTickCount = 1000;

NiceAxis noValues()
{
    return { { 0, 1 }, 0, 1 };
}

} // namespace

NiceAxis niceTicks(const std::vector<double> &values)
{
    double lower = 0;
    double upper = 0;
    for (double value : values) {
        if (!std::isfinite(value))
            continue;
        lower = std::min(lower, value);
        upper = std::max(upper, value);
    }
    const double span = upper - lower;
    const double rough = span > 0 ? span * 0.25 : 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double measured = span > 0 ? span : 1;
    double step = magnitude * 10;
    for (double factor : { 1.0, 2.0, 2.5, 5.0, 10.0 }) {
        if (measured / (magnitude * factor) <= 5) {
            step = magnitude * factor;
            break;
        }
    }
    const double lo = std::floor(lower / step) * step;
    double hi = std::ceil(upper / step) * step;
    if (hi <= lo + step)
        hi = lo + step;
    // A sum that reached a huge but finite span (1e308 and -1e308) overflows here.
    const double count = std::round((hi - lo) / step);
    if (!std::isfinite(step) || step <= 0 || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(count)
        || count > maxTickCount)
        return noValues();

    NiceAxis axis { {}, lo, hi };
    for (int j = 0; j <= int(count); ++j)
        axis.ticks.push_back(lo + j * step);
    return axis;
}

QString abbreviatedNumber(double value)
{
    const double magnitude = std::abs(value);
    if (magnitude >= 1'000'000)
        return formatNumber(value / 1'000'000) + u'M';
    if (magnitude >= 1'000)
        return formatNumber(value / 1'000) + u'k';
    return formatNumber(value);
}

} // namespace vorn
