/*
 * Works out the date axis of a time chart from its buckets. The unit from chartUnit steers the
 * other functions: it selects the tick rule, the length added after a last bar and the label
 * format. Ticks are bucket dates, never dates in between, and xLabel depends on the hourly ticks
 * that dateTicks picks.
 */
#include "board/data/DateAxis.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The width one date label needs with room to spare.
constexpr double pointsPerTick = 85;

int wantedTickCount(double width, std::size_t bucketCount)
{
    // A width that is zero, negative or not finite counts as no room and falls back to two ticks.
    // A width of 300 gives 300 / 85, cut to 3.
    const double perWidth = std::isfinite(width) && width > 0 ? std::trunc(width / pointsPerTick) : 0;
    const double wanted = perWidth >= 3 ? perWidth : 2;
    // The bucket count is the upper limit, so one bucket gets one tick and an empty axis none.
    // Taking the minimum before the conversion also keeps a huge width within int.
    return int(std::min(wanted, double(bucketCount)));
}

} // namespace

DefFormat::Unit chartUnit(const DefChart &chart)
{
    return chart.dimension.unit.value_or(DefFormat::Unit::day);
}

std::vector<QDateTime> dateTicks(const std::vector<DefChartData::Bucket> &axis, DefFormat::Unit unit,
    double width, const DefFormat &format)
{
    std::vector<QDateTime> ticks;
    if (unit == DefFormat::Unit::hour) {
        for (const DefChartData::Bucket &bucket : axis) {
            if (!bucket.at)
                continue;
            // The hour is read in the calendar's zone, since midnight there can be another hour in
            // the zone the bucket's date carries.
            const int hour = bucket.at->toTimeZone(format.calendar.timeZone()).time().hour();
            if (hour == 0 || hour == 12)
                ticks.push_back(*bucket.at);
        }
        return ticks;
    }
    const std::size_t count = axis.size();
    const int wanted = wantedTickCount(width, count);
    // The gaps between ticks number one less than the ticks, which puts the first and last tick on
    // the end buckets. Eight buckets and three ticks give 0, 3.5 and 7, rounded to 0, 4 and 7.
    const double divisor = count == 1 ? 1 : std::max(wanted - 1, 1);
    std::vector<std::size_t> positions;
    for (int j = 0; j < wanted; ++j)
        positions.push_back(std::size_t(std::round(j * double(count - 1) / divisor)));
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (std::size_t position : positions) {
        if (axis[position].at)
            ticks.push_back(*axis[position].at);
    }
    return ticks;
}

std::optional<DateRange> xDomain(const DefChartData &data, DefFormat::Unit unit, const DefFormat &format)
{
    if (data.axis.empty() || !data.axis.front().at || !data.axis.back().at)
        return std::nullopt;
    const QDateTime first = *data.axis.front().at;
    QDateTime end = *data.axis.back().at;
    // If the calendar cannot add the unit, the end stays at the last bucket's start.
    if (data.chart.mark == DefChart::Mark::bar)
        end = format.calendar.adding(unit, 1, end).value_or(end);
    // A single bucket has equal ends unless the bar step widened it, so a chart with another mark
    // then has no domain.
    if (!(first < end))
        return std::nullopt;
    return DateRange { first, end };
}

QString xLabel(const QDateTime &date, DefFormat::Unit unit, const DefFormat &format)
{
    switch (unit) {
    case DefFormat::Unit::hour:
        // Any hour but midnight reads as noon, which holds for the ticks of dateTicks because
        // hourly ones fall on 0 or 12.
        return date.toTimeZone(format.calendar.timeZone()).time().hour() == 0 ? QStringLiteral("12 AM")
                                                                              : QStringLiteral("12 PM");
    case DefFormat::Unit::month:
        return format.monthLabel(date);
    case DefFormat::Unit::year:
        return QString::number(format.calendar.year(date));
    case DefFormat::Unit::day:
    case DefFormat::Unit::week:
        return format.dayLabel(date);
    }
    return format.dayLabel(date);
}

} // namespace vorn
