#pragma once

#include "board/data/TimeChart.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <vector>

class QPainter;

namespace vorn {

// Where the marks of a time chart go inside its plot rectangle, and how they are painted.
struct TimeChartPlot
{
    struct Bar
    {
        QRectF rect;
        QColor color;
    };
    struct Line
    {
        QPolygonF points;
        QColor color;
        bool dashed = false;
    };
    struct Area
    {
        QPolygonF outline;
        QColor color;
    };
    struct Dot
    {
        QPointF center;
        QColor color;
    };

    // The plot's frame and the value and date ranges mapped onto it.
    struct Scales
    {
        QRectF plot;
        NiceAxis values;
        DateRange dates;

        double x(const QDateTime &date) const;
        double y(double value) const;
    };

    static constexpr double lineWidth = 2;
    // Five points drawn, four left out.
    static constexpr double dashOn = 5;
    static constexpr double dashOff = 4;
    static constexpr double barCornerRadius = 4;
    // Symbol sizes are areas: a dot of 44 square points.
    static constexpr double dotSymbolSize = 44;
    static constexpr double areaOpacity = 0.25;

    Scales scales;
    std::vector<double> gridLines;
    std::vector<Area> areas;
    std::vector<Bar> bars;
    std::vector<Line> lines;
    std::vector<Dot> dots;

    static TimeChartPlot make(const TimeChart &chart, const std::vector<TimeChart::Point> &points,
        Scales scales, Appearance appearance);

    // Grid lines in `gridColor`, then areas, bars, lines and dots.
    void paint(QPainter &painter, const QColor &gridColor) const;
};

} // namespace vorn
