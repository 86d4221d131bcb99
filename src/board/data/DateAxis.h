#pragma once

#include "engine/DefChartData.h"
#include "engine/DefFormat.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

// The date axis of a time chart: where its ticks go, what range it covers and how its labels
// read. Every calendar step is taken in the board's calendar.

using DateRange = std::pair<QDateTime, QDateTime>;

// The chart's time unit; a chart without one counts in days.
DefFormat::Unit chartUnit(const DefChart &chart);

// Ticks at evenly spread buckets, about one per 85 points of `width` and at least two; hourly
// charts instead tick every midnight and noon.
std::vector<QDateTime> dateTicks(const std::vector<DefChartData::Bucket> &axis, DefFormat::Unit unit,
    double width, const DefFormat &format);

// From the first bucket to the last, or to one unit past the last for a bar chart, whose last bar
// spans that unit; none when the buckets carry no dates or the range would be empty.
std::optional<DateRange> xDomain(const DefChartData &data, DefFormat::Unit unit, const DefFormat &format);

// "12 AM" or "12 PM" for hours, "Mar" for months, "2025" for years, "Mar 5" for days and weeks.
QString xLabel(const QDateTime &date, DefFormat::Unit unit, const DefFormat &format);

} // namespace vorn
