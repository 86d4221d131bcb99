/*
 * Turns the points of a time chart into rectangles, polylines, polygons and dots in plot
 * coordinates, then paints them. make does all the geometry in one pass over the points, sending
 * each mark to its own list, and joins the area outlines after the pass. paint needs no chart
 * data, only these lists and the plot's edges. Points must come in date order within a series,
 * since lines and outlines join them in the order given.
 */
#include "board/data/TimeChartPlot.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

// Painting clamps coordinates to this range: a value far off the scale (a sum that overflowed
// the scale's fallback) must not reach the rasteriser's fixed-point range.
constexpr double coordinateLimit = 1e5;

// NaN is handled first because std::clamp would return it unchanged.
double bounded(double coordinate)
{
    if (std::isnan(coordinate))
        return 0;
    return std::clamp(coordinate, -coordinateLimit, coordinateLimit);
}

// The colour scale: series ids to their colours, the first series of an id deciding.
QHash<QString, QColor> colorScale(const TimeChart &chart, Appearance appearance)
{
    QHash<QString, QColor> scale;
    for (std::size_t i = 0; i < chart.data.series.size(); ++i) {
        const QString &id = chart.data.series[i].id;
        // A series with no entry in the chart's colours is drawn black.
        if (!scale.contains(id))
            scale.insert(
                id, i < chart.colors.size() ? chart.colors[i].resolve(appearance) : QColor(Qt::black));
    }
    return scale;
}

// Polylines by series id, in order of each series' first point.
class LineSet
{
public:
    // Finds the polyline of a series or starts one. Colour and dashes are taken from the first
    // call for a series and ignored afterwards. The reference holds until the next call, which may
    // grow the vector and move its elements.
    TimeChartPlot::Line &of(const QString &series, const QColor &color, bool dashed)
    {
        auto found = m_index.constFind(series);
        if (found != m_index.constEnd())
            return m_lines[*found];
        m_index.insert(series, int(m_lines.size()));
        m_lines.push_back({ {}, color, dashed });
        return m_lines.back();
    }

    // Empties the set while the index still refers to the old positions, so of must not be called
    // afterwards.
    std::vector<TimeChartPlot::Line> take() { return std::move(m_lines); }

private:
    QHash<QString, int> m_index;
    std::vector<TimeChartPlot::Line> m_lines;
};

// Side by side bars: one slot per series that draws bars when the chart has several series.
class BarSlots
{
public:
    BarSlots(const std::vector<TimeChart::Point> &points, bool bySeries)
    {
        // With a single series the index stays empty: count gives 1, of gives 0, and a bar takes
        // the full width of its unit.
        if (!bySeries)
            return;
        for (const TimeChart::Point &point : points) {
            // Slots are numbered in the order in which series first show a bar. Series drawn with
            // other marks take no slot and leave no blank space between the bars.
            if (point.mark == DefChart::Mark::bar && !m_index.contains(point.series))
                m_index.insert(point.series, int(m_index.size()));
        }
    }

    // At least 1, since make divides by it.
    int count() const { return std::max(1, int(m_index.size())); }
    int of(const QString &series) const { return m_index.value(series, 0); }

private:
    QHash<QString, int> m_index;
};

QPainterPath topRoundedRect(const QRectF &rect, double radius)
{
    // The radius shrinks to fit: 4 asked for a bar 6 wide and 2 high becomes min(4, 3, 2) = 2.
    // Larger arcs would overlap or reach below the bar's base.
    const double r = std::min({ radius, rect.width() / 2, rect.height() });
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    // Qt measures arc angles counterclockwise from three o'clock, so 180 with a sweep of -90 runs
    // clockwise from the left side to the top. The second arc goes on from the top to the right
    // side.
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

double TimeChartPlot::Scales::x(const QDateTime &date) const
{
    const double from = double(dates.first.toMSecsSinceEpoch());
    const double span = double(dates.second.toMSecsSinceEpoch()) - from;
    // A range without length would divide by zero, so its dates go to the middle of the plot.
    if (!(span > 0))
        return plot.center().x();
    return bounded(plot.left() + (double(date.toMSecsSinceEpoch()) - from) / span * plot.width());
}

double TimeChartPlot::Scales::y(double value) const
{
    const double span = values.hi - values.lo;
    // Also true when the span is NaN; such values are put on the bottom edge.
    if (!(span > 0))
        return plot.bottom();
    // Painter coordinates grow downwards, so the value's share is taken off the bottom. In a plot
    // from 8 to 112 with a scale of 0 to 100, the value 25 lands at 112 - 0.25 * 104 = 86.
    return bounded(plot.bottom() - (value - values.lo) / span * plot.height());
}

TimeChartPlot TimeChartPlot::make(
    const TimeChart &chart, const std::vector<TimeChart::Point> &points, Scales scales, Appearance appearance)
{
    TimeChartPlot plot;
    plot.scales = scales;
    for (double tick : scales.values.ticks)
        plot.gridLines.push_back(scales.y(tick));

    const QHash<QString, QColor> colors = colorScale(chart, appearance);
    const DefFormat::Unit unit = chartUnit(chart.data.chart);
    // Dashes tell two series apart; with one series or more than two, all lines are solid.
    const bool dashesSecond = chart.data.series.size() == 2;
    const QString second = dashesSecond ? chart.data.series[1].id : QString();
    const BarSlots slots(points, chart.data.series.size() > 1);
    LineSet lines;
    LineSet areaLines;
    // Read by point index below, so it has to be computed from this same vector in this same
    // order.
    const std::vector<double> bases = TimeChart::stackBases(points);
    // One index serves both areaEdges and plot.areas, which grow together. Adding to one without
    // the other would give areas the outlines of another series.
    QHash<QString, int> areaIndex;
    std::vector<std::pair<QPolygonF, QPolygonF>> areaEdges;

    for (std::size_t i = 0; i < points.size(); ++i) {
        const TimeChart::Point &point = points[i];
        const QColor color = colors.value(point.series, Qt::black);
        const double x = scales.x(point.at);
        // Lines and areas join their points with straight segments: a straight line never
        // passes above or below the values it joins, as a smoothed curve would.
        switch (point.mark) {
        case DefChart::Mark::bar: {
            const std::optional<QDateTime> end = chart.format.calendar.adding(unit, 1, point.at);
            // Without the end of its unit a bar has no width, so it is left out.
            if (!end)
                break;
            const double band = scales.x(*end) - x;
            // The band is measured at each date, so units of unequal length, such as months, get
            // bars of matching width. A band of 30 shared by three series gives slots of 10 and a
            // gap of 1; the second series' bar starts at x + 10.5 and is 9 wide.
            const double slot = band / slots.count();
            // A hairline between neighbouring bars keeps them apart, however narrow.
            const double gap = std::min(1.0, slot * 0.1);
            const double left = x + slots.of(point.series) * slot + gap / 2;
            // Bars stand on the zero line, which need not be the plot's bottom. The min and max
            // below keep the rectangle upright for negative values, whose top lies under the zero
            // line.
            const double zero = scales.y(0);
            const double top = scales.y(point.value);
            plot.bars.push_back(
                { QRectF(QPointF(left, std::min(zero, top)), QPointF(left + slot - gap, std::max(zero, top))),
                    color });
            break;
        }
        case DefChart::Mark::line:
            lines.of(point.series, color, point.series == second && dashesSecond)
                .points.append(QPointF(x, scales.y(point.value)));
            break;
        case DefChart::Mark::area: {
            const double base = bases[i];
            const double top = base + point.value;
            if (!areaIndex.contains(point.series)) {
                areaIndex.insert(point.series, int(areaEdges.size()));
                areaEdges.emplace_back();
                QColor fill = color;
                // The fill scales the colour's own alpha, so a colour that is already translucent
                // becomes fainter still.
                fill.setAlphaF(float(color.alphaF() * areaOpacity));
                plot.areas.push_back({ {}, fill });
            }
            auto &[tops, bottoms] = areaEdges[std::size_t(areaIndex.value(point.series))];
            tops.append(QPointF(x, scales.y(top)));
            // Base points are put in reverse order, so that appending them to the tops walks out
            // along the upper edge and back along the lower one. In forward order the outline
            // would cross itself.
            bottoms.prepend(QPointF(x, scales.y(base)));
            areaLines.of(point.series, color, false).points.append(QPointF(x, scales.y(point.value)));
            break;
        }
        case DefChart::Mark::point:
            plot.dots.push_back({ QPointF(x, scales.y(point.value)), color });
            break;
        }
    }
    for (std::size_t i = 0; i < plot.areas.size(); ++i)
        plot.areas[i].outline = areaEdges[i].first + areaEdges[i].second;
    // Lines of line series come first and those of areas after them, so the latter are painted on
    // top where they meet.
    plot.lines = lines.take();
    for (Line &line : areaLines.take())
        plot.lines.push_back(std::move(line));
    return plot;
}

// Later marks cover earlier ones, which keeps lines and dots visible over bars and fills. Pen and
// brush are set again before each kind of mark, since the painter keeps them from the kind before.
void TimeChartPlot::paint(QPainter &painter, const QColor &gridColor) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    QColor grid = gridColor;
    grid.setAlphaF(float(grid.alphaF() * 0.3));
    painter.setPen(QPen(grid, 1));
    for (double y : gridLines)
        painter.drawLine(QPointF(scales.plot.left(), y), QPointF(scales.plot.right(), y));

    // Without this the grid's pen would outline the areas and rounded bars.
    painter.setPen(Qt::NoPen);
    for (const Area &area : areas) {
        painter.setBrush(area.color);
        painter.drawPolygon(area.outline);
    }
    for (const Bar &bar : bars) {
        // A corner below half a point cannot be seen; hundreds of narrow bars skip the path.
        if (std::min({ barCornerRadius, bar.rect.width() / 2, bar.rect.height() }) < 0.5)
            painter.fillRect(bar.rect, bar.color);
        else {
            painter.setBrush(bar.color);
            painter.drawPath(topRoundedRect(bar.rect, barCornerRadius));
        }
    }
    painter.setBrush(Qt::NoBrush);
    for (const Line &line : lines) {
        QPen pen(line.color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        if (line.dashed) // Qt counts dashes in pen widths.
            pen.setDashPattern({ dashOn / lineWidth, dashOff / lineWidth });
        painter.setPen(pen);
        painter.drawPolyline(line.points);
    }
    painter.setPen(Qt::NoPen);
    // The radius of a circle with the given area: sqrt(44 / pi) is about 3.74 points.
    const double radius = std::sqrt(dotSymbolSize / std::numbers::pi);
    for (const Dot &dot : dots) {
        painter.setBrush(dot.color);
        painter.drawEllipse(dot.center, radius, radius);
    }
}

} // namespace vorn
