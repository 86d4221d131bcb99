#pragma once

#include "board/data/DateAxis.h"
#include "board/data/NiceAxis.h"
#include "engine/DefChartData.h"
#include "engine/DefFormat.h"
#include "renderer/Renderer.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace vorn {

// The body of a chart over time: bars, lines, areas or dots per series, a value axis of rounded
// ticks at the leading edge and a date axis below, drawn on a canvas 130 points high across the
// width offered. Date ticks are thinned to that width as it is laid out, in the same pass.
struct TimeChart
{
    // One plotted value of a series.
    struct Point
    {
        QString series;
        QDateTime at;
        double value = 0;
        DefChart::Mark mark = DefChart::Mark::bar;
    };

    static constexpr double height = 130;
    // The width of a chart asked for its ideal size, before any width is offered.
    static constexpr double idealWidth = 340;

    DefChartData data;
    // The colour of each series, in series order.
    std::vector<AppearanceColor> colors;
    DefFormat format;

    // The present values at dated buckets, series by series in axis order. Values that are not
    // finite (an aggregate that overflowed) count as missing.
    static std::vector<Point> points(const DefChartData &data);
    // Over every plotted value and over the tops of stacked areas, so the highest area fits.
    static NiceAxis valueScale(const std::vector<Point> &points);
    // Where each point's area starts: 0 for points of other marks; for areas the sum of the
    // earlier series' areas at the same date, on the point's side of zero.
    static std::vector<double> stackBases(const std::vector<Point> &points);
    // The date range the marks are placed in: the chart's domain, else the span of the points.
    static DateRange dateScale(const DefChartData &data, const std::vector<Point> &points,
        DefFormat::Unit unit, const DefFormat &format);

    View body() const;
};

} // namespace vorn
