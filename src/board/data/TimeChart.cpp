/*
 * Lays out a chart over time as value labels beside a canvas, with date labels over the band below
 * the plot. body first flattens the series into points, derives both scales from them and puts
 * everything in one shared, constant Drawing. The layout and paint callbacks read that Drawing
 * later, once a size is known. Labels and marks fit together because both go through plotRect and
 * TimeChartPlot::Scales; a change to the insets must therefore go through plotRect.
 */
#include "board/data/TimeChart.h"

#include "board/data/TimeChartPlot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace vorn {

namespace {

constexpr double axisLabelSize = 11;
// Room above the plot for half of the top value label, which is centred on its grid line.
constexpr double plotTopInset = 8;
// Room below the plot for the date labels and the gap above them.
constexpr double dateLabelGap = 4;
constexpr double dateLabelBand = 18;
constexpr double valueLabelSpacing = 4;

// What every part of one drawn chart shares, computed once per chart.
struct Drawing
{
    // A copy of the chart, so that callbacks which run during layout and painting do not depend on
    // the TimeChart that body was called on.
    TimeChart chart;
    DefFormat::Unit unit;
    std::vector<TimeChart::Point> points;
    NiceAxis values;
    DateRange dates;
};

Font axisFont()
{
    return Font::system(axisLabelSize).monospacedDigit();
}

// What is left of the chart's height after the insets: 130 - 8 - 18 = 104 points.
double plotHeight()
{
    return TimeChart::height - plotTopInset - dateLabelBand;
}

// The plot in coordinates local to its area, from y = 8 to y = 112. A negative width is raised to
// 0.
QRectF plotRect(QSizeF area)
{
    return { 0, plotTopInset, std::max(area.width(), 0.0), plotHeight() };
}

View valueLabels(const Drawing &drawing)
{
    // Only y is asked of these scales, and it does not depend on the width, so an empty area is
    // enough.
    const TimeChartPlot::Scales scales { plotRect({ 0, 0 }), drawing.values, drawing.dates };
    std::vector<View> labels;
    for (double tick : drawing.values.ticks) {
        // The frame of height 0 centres the text on its own top edge, and the padding then moves
        // that edge down to the tick's grid line. Without the zero height the labels would hang
        // below their lines.
        labels.push_back(Text(abbreviatedNumber(tick))
                             .font(axisFont())
                             .foregroundStyle(secondaryLabelColor())
                             .fixedSize()
                             .frame(std::nullopt, 0.0, Alignment::trailing())
                             .padding(EdgeInsets { .top = scales.y(tick) }));
    }
    return ZStack(std::move(labels), Alignment::topTrailing());
}

// Bar charts and hourly charts centre every label under its tick; others keep the first and last
// labels inside the plot.
HorizontalAlignment dateLabelAnchor(const Drawing &drawing, std::size_t index, std::size_t count)
{
    // For a line chart by day with three ticks the anchors are leading, centre and trailing. A
    // lone tick counts as the first and is leading.
    if (drawing.chart.data.chart.mark == DefChart::Mark::bar || drawing.unit == DefFormat::Unit::hour)
        return HorizontalAlignment::Center;
    if (index == 0)
        return HorizontalAlignment::Leading;
    if (index + 1 == count)
        return HorizontalAlignment::Trailing;
    return HorizontalAlignment::Center;
}

View plotArea(const std::shared_ptr<const Drawing> &drawing, const std::vector<QDateTime> &ticks, QSizeF area)
{
    std::vector<View> layers { Canvas(
        [drawing](QPainter &painter, const QRectF &frame, const Environment &env) {
            // The canvas paints in a frame that may start anywhere, so the local plot rectangle is
            // moved to the frame's corner. The date labels below are placed by layout and need no
            // such shift.
            const QRectF plot = plotRect(frame.size()).translated(frame.topLeft());
            // The marks are made while painting because their colours depend on the appearance,
            // which is known from the environment at that point.
            const TimeChartPlot marks = TimeChartPlot::make(
                drawing->chart, drawing->points, { plot, drawing->values, drawing->dates }, env.appearance);
            marks.paint(painter, secondaryLabelColor().resolve(env.appearance));
        }) };
    const TimeChartPlot::Scales scales { plotRect(area), drawing->values, drawing->dates };
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const Alignment anchor { dateLabelAnchor(*drawing, i, ticks.size()), VerticalAlignment::Top };
        // A frame of width 0 makes the anchor decide which part of the text sits at the tick's x.
        // The labels start at 112 + 4 = 116 points from the top.
        layers.push_back(Text(xLabel(ticks[i], drawing->unit, drawing->chart.format))
                             .font(axisFont())
                             .foregroundStyle(secondaryLabelColor())
                             .fixedSize()
                             .frame(0.0, std::nullopt, anchor)
                             .padding(EdgeInsets { .top = scales.plot.bottom() + dateLabelGap,
                                 .leading = scales.x(ticks[i]) }));
    }
    return ZStack(std::move(layers), Alignment::topLeading());
}

} // namespace

std::vector<TimeChart::Point> TimeChart::points(const DefChartData &data)
{
    std::vector<Point> points;
    for (const DefChartData::Series &series : data.series) {
        // Series and axis may differ in length; values without a bucket, and buckets without a
        // value, are left out.
        const std::size_t count = std::min(series.values.size(), data.axis.size());
        for (std::size_t i = 0; i < count; ++i) {
            const std::optional<double> &value = series.values[i];
            const std::optional<QDateTime> &at = data.axis[i].at;
            if (!value || !std::isfinite(*value) || !at)
                continue;
            // A mark set on the series wins over the mark of the whole chart.
            points.push_back({ series.id, *at, *value, series.mark.value_or(data.chart.mark) });
        }
    }
    return points;
}

std::vector<double> TimeChart::stackBases(const std::vector<Point> &points)
{
    // Running totals by date in milliseconds, kept apart for the two sides of zero so that a
    // negative area does not eat into a positive one. Areas of 3, -2 and 4 at one date get the
    // bases 0, 0 and 3.
    std::map<qint64, double> above;
    std::map<qint64, double> below;
    std::vector<double> bases(points.size(), 0.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point &point = points[i];
        if (point.mark != DefChart::Mark::area)
            continue;
        double &stack = (point.value >= 0 ? above : below)[point.at.toMSecsSinceEpoch()];
        // The base is read before the point's own value is added, so it holds the earlier areas
        // alone. The result runs parallel to the points, index by index.
        bases[i] = stack;
        stack += point.value;
    }
    return bases;
}

NiceAxis TimeChart::valueScale(const std::vector<Point> &points)
{
    const std::vector<double> bases = stackBases(points);
    std::vector<double> values;
    // An area can add two values, its own and its stacked top. Areas of 3 and 4 at one date give
    // 3, 3, 4 and 7, and the scale reaches past 7.
    values.reserve(points.size() * 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        values.push_back(points[i].value);
        if (points[i].mark == DefChart::Mark::area)
            values.push_back(bases[i] + points[i].value);
    }
    return niceTicks(values);
}

DateRange TimeChart::dateScale(
    const DefChartData &data, const std::vector<Point> &points, DefFormat::Unit unit, const DefFormat &format)
{
    if (std::optional<DateRange> domain = xDomain(data, unit, format))
        return *domain;
    // With nothing to place, an arbitrary day keeps the range longer than zero. This return must
    // also come before front() is called.
    if (points.empty())
        return { QDateTime::fromSecsSinceEpoch(0), QDateTime::fromSecsSinceEpoch(24 * 3600) };
    // Without a domain the points decide, with room for the last bar and around a lone date.
    QDateTime first = points.front().at;
    QDateTime last = points.front().at;
    for (const Point &point : points) {
        first = std::min(first, point.at);
        QDateTime end = point.at;
        // A bar fills the whole unit that starts at its date, so the range has to reach the end of
        // that unit or the last bar would run out of the plot.
        if (point.mark == DefChart::Mark::bar)
            end = format.calendar.adding(unit, 1, point.at).value_or(point.at);
        last = std::max(last, end);
    }
    if (first < last)
        return { first, last };
    // All points share one date here. One unit on either side gives the range a length and puts
    // that date near its middle; a day is used when the calendar cannot add the unit.
    return { format.calendar.adding(unit, -1, first).value_or(first.addDays(-1)),
        format.calendar.adding(unit, 1, last).value_or(last.addDays(1)) };
}

View TimeChart::body() const
{
    const DefFormat::Unit unit = chartUnit(data.chart);
    std::vector<Point> plotted = points(data);
    const NiceAxis values = valueScale(plotted);
    const DateRange dates = dateScale(data, plotted, unit, format);
    // The scales are computed before this line because the points are moved away in it. The
    // callbacks share the one Drawing instead of copying the points.
    auto drawing
        = std::make_shared<const Drawing>(Drawing { *this, unit, std::move(plotted), values, dates });
    return GeometryReader([drawing](QSizeF size) {
        // The ticks are thinned for the whole width, value labels included, while their positions
        // are worked out later from the narrower plot area.
        const std::vector<QDateTime> ticks
            = dateTicks(drawing->chart.data.axis, drawing->unit, size.width(), drawing->chart.format);
        return HStack({ valueLabels(*drawing), GeometryReader([drawing, ticks](QSizeF area) {
                           return plotArea(drawing, ticks, area);
                       }) })
            .alignment(VerticalAlignment::Top)
            .spacing(valueLabelSpacing);
    })
        .frame(FlexibleFrame {
            .idealWidth = idealWidth, .maxWidth = unbounded, .minHeight = height, .maxHeight = height });
}

} // namespace vorn
