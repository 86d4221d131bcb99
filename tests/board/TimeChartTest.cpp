/*
 * Checks how a time chart turns dated values into axes and drawable shapes. Tests build a chart
 * with chartOf, then either question the axis functions directly or let plotOf take it through
 * points, value scale and date scale to a finished plot, whose bars, areas, lines and dots are
 * compared in points. One test also paints a plot into an image to count the dashes drawn. The
 * expected positions rest on the default plot area of 400 by 100 and on calendar units in New
 * York, so a change to either shifts numbers in several tests.
 */
#include "board/data/TimeChart.h"

#include "EngineTestSupport.h"
#include "board/data/DateAxis.h"
#include "board/data/NiceAxis.h"
#include "board/data/TimeChartPlot.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <limits>

using namespace vorn;
using namespace vorn::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
using Values = std::vector<std::optional<double>>;

const QColor firstColor(0x2A, 0x78, 0xD6);
const QColor secondColor(0xEB, 0x68, 0x34);
const QColor thirdColor(0x1B, 0xAF, 0x7A);

// A chart of consecutive units from `start` (midnight in New York), one series per entry of
// `values`, named "a", "b", "c".
TimeChart chartOf(std::vector<Values> values, DefChart::Mark mark = DefChart::Mark::bar,
    DefFormat::Unit unit = DefFormat::Unit::day, const char *start = "2025-06-02T04:00:00Z")
{
    TimeChart chart;
    chart.format = usFormat();
    chart.data.chart.mark = mark;
    chart.data.chart.dimension = { u"at"_s, true, unit };
    // The first series sets the number of buckets. A later series may be shorter, which leaves the
    // last buckets without a value for it, but values past the first one's length would have no
    // bucket.
    const std::size_t count = values.empty() ? 0 : values.front().size();
    QDateTime at = utc(start);
    for (std::size_t i = 0; i < count; ++i) {
        chart.data.axis.push_back({ QString::number(at.toSecsSinceEpoch()), QString(), at });
        // The calendar makes the step, not a fixed number of seconds, so that each bucket starts
        // at local midnight even when the clocks change between two months.
        at = *chart.format.calendar.adding(unit, 1, at);
    }
    const QColor palette[] = { firstColor, secondColor, thirdColor };
    for (std::size_t s = 0; s < values.size(); ++s) {
        const QString id = QString(QChar(u'a' + int(s)));
        chart.data.series.push_back({ id, id, {}, values[s], std::nullopt });
        chart.colors.push_back(palette[s % 3]);
    }
    return chart;
}

// Takes a chart through the same steps for each test: points first, then both scales made from
// those points, then the shapes. With the default area a value v on a scale from 0 to 1 lies at y
// = 100 - 100 * v, so 0.5 is drawn at 50.
TimeChartPlot plotOf(const TimeChart &chart, QRectF area = { 0, 0, 400, 100 })
{
    const auto points = TimeChart::points(chart.data);
    const DefFormat::Unit unit = chartUnit(chart.data.chart);
    return TimeChartPlot::make(chart, points,
        { area, TimeChart::valueScale(points), TimeChart::dateScale(chart.data, points, unit, chart.format) },
        Appearance::Light);
}

// Compares with a small tolerance because ticks such as 0.6 have no exact binary form. The size
// check leaves this helper on failure, which keeps the loop from reading past the shorter list,
// but the calling test goes on.
void expectTicks(const NiceAxis &axis, std::vector<double> ticks, double lo, double hi)
{
    ASSERT_EQ(axis.ticks.size(), ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(axis.ticks[i], ticks[i], 1e-9) << "tick " << i;
    EXPECT_NEAR(axis.lo, lo, 1e-9);
    EXPECT_NEAR(axis.hi, hi, 1e-9);
}

TEST(NiceAxisTest, RoundsTicksToOneTwoTwoAndAHalfOrFiveSteps)
{
    struct Case
    {
        std::vector<double> values;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        { { 3, 7, 12 }, { 0, 2.5, 5, 7.5, 10, 12.5 } },
        { { -5, 20 }, { -5, 0, 5, 10, 15, 20 } },
        { { 100 }, { 0, 20, 40, 60, 80, 100 } },
        { {}, { 0, 1 } },
        { { 0.2, 0.9 }, { 0, 0.2, 0.4, 0.6, 0.8, 1 } },
        { { -3, -1 }, { -3, -2, -1, 0 } },
        { { 0 }, { 0, 1 } },
        // Values that are not finite are left out; when nothing finite is left, or the ends
        // overflow, the scale is that of no values.
        { { infinity, 3, std::nan("") }, { 0, 1, 2, 3 } },
        { { infinity }, { 0, 1 } },
        { { -infinity, std::nan("") }, { 0, 1 } },
        { { 1.7e308, -1.7e308 }, { 0, 1 } },
    };
    for (const Case &c : cases) {
        // Failures are reported from inside expectTicks, so the trace is what tells which case
        // they belong to.
        SCOPED_TRACE(::testing::PrintToString(c.values));
        const NiceAxis axis = niceTicks(c.values);
        // The first and last tick double as the expected ends: the scale stops exactly on its
        // outer ticks, not at the data.
        expectTicks(axis, c.ticks, c.ticks.front(), c.ticks.back());
    }
}

TEST(NiceAxisTest, AbbreviatesThousandsAndMillions)
{
    usFormat();
    // Shortening starts at a magnitude of 1000, whatever the sign, and keeps at most two decimals
    // here: -1234 becomes -1.23k. Zeros at the end are dropped, so 1000 reads 1k and not 1.00k.
    const std::pair<double, const char *> cases[] = { { 1500, "1.5k" }, { -2'000'000, "-2M" }, { 999, "999" },
        { 1000, "1k" }, { 2'500'000, "2.5M" }, { 0.25, "0.25" }, { -1234, "-1.23k" } };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(abbreviatedNumber(value), QString::fromUtf8(text)) << value;
}

// The first and last bucket keep their ticks, and the others are spread evenly by index and
// rounded. At width 500 five ticks share 29 steps, 7.25 apart, so 7.25, 14.5 and 21.75 become 7,
// 15 and 22. At 340 four ticks are 9.67 apart, giving 10 and 19. A width that is not a number
// falls back to the two ends.
TEST(DateAxisTest, ThinsTicksToTheWidth)
{
    const TimeChart month = chartOf({ Values(30, 1.0) });
    const auto positionsAt = [&](double width) {
        std::vector<int> positions;
        for (const QDateTime &tick : dateTicks(month.data.axis, DefFormat::Unit::day, width, month.format)) {
            const auto found = std::find_if(month.data.axis.begin(), month.data.axis.end(),
                [&](const DefChartData::Bucket &bucket) { return bucket.at == tick; });
            // A tick that matches no bucket gives index 30, which no expected list holds, so an
            // invented date fails the comparison.
            positions.push_back(int(found - month.data.axis.begin()));
        }
        return positions;
    };
    EXPECT_EQ(positionsAt(500), (std::vector<int> { 0, 7, 15, 22, 29 }));
    EXPECT_EQ(positionsAt(200), (std::vector<int> { 0, 29 }));
    EXPECT_EQ(positionsAt(340), (std::vector<int> { 0, 10, 19, 29 }));
    EXPECT_EQ(positionsAt(std::nan("")), (std::vector<int> { 0, 29 }));

    // With one bucket the first and the last are the same, and it must not be ticked twice.
    const TimeChart single = chartOf({ Values { 1.0 } });
    EXPECT_EQ(dateTicks(single.data.axis, DefFormat::Unit::day, 500, single.format).size(), 1u);
    EXPECT_TRUE(dateTicks({}, DefFormat::Unit::day, 500, single.format).empty());
}

TEST(DateAxisTest, HourlyChartsTickAtMidnightAndNoon)
{
    const TimeChart hours = chartOf({ Values(48, 1.0) }, DefChart::Mark::line, DefFormat::Unit::hour);
    const std::vector<QDateTime> ticks = dateTicks(hours.data.axis, DefFormat::Unit::hour, 500, hours.format);
    ASSERT_EQ(ticks.size(), 4u);
    // New York is four hours behind UTC in June, so 16:00 UTC is noon there.
    EXPECT_EQ(ticks[1], utc("2025-06-02T16:00:00Z"));
    QStringList labels;
    for (const QDateTime &tick : ticks)
        labels << xLabel(tick, DefFormat::Unit::hour, hours.format);
    EXPECT_EQ(labels, (QStringList { u"12 AM"_s, u"12 PM"_s, u"12 AM"_s, u"12 PM"_s }));
}

TEST(DateAxisTest, LabelsByUnitInTheBoardsZone)
{
    const DefFormat format = usFormat();
    // 03:30 UTC on 1 January is still the last day of the year before in New York.
    const QDateTime newYear = utc("2025-01-01T03:30:00Z");
    EXPECT_EQ(xLabel(newYear, DefFormat::Unit::year, format), u"2024"_s);
    EXPECT_EQ(xLabel(newYear, DefFormat::Unit::month, format), u"Dec"_s);
    EXPECT_EQ(xLabel(newYear, DefFormat::Unit::day, format), u"Dec 31"_s);
    EXPECT_EQ(xLabel(newYear, DefFormat::Unit::week, format), u"Dec 31"_s);
    // The hour label does not give the exact hour: 22:30 in New York reads as 12 PM.
    EXPECT_EQ(xLabel(newYear, DefFormat::Unit::hour, format), u"12 PM"_s);
}

TEST(DateAxisTest, BarChartsEndTheirDomainOneUnitAfterTheLastBucket)
{
    const TimeChart months
        = chartOf({ Values(3, 1.0) }, DefChart::Mark::bar, DefFormat::Unit::month, "2025-01-01T05:00:00Z");
    const auto domain = xDomain(months.data, DefFormat::Unit::month, months.format);
    ASSERT_TRUE(domain);
    EXPECT_EQ(domain->first, utc("2025-01-01T05:00:00Z"));
    // March is the last bucket, so the domain runs to local midnight on 1 April. That is 04:00 UTC
    // and not 05:00, because daylight time began in March; adding a fixed number of hours would
    // miss it.
    EXPECT_EQ(domain->second, utc("2025-04-01T04:00:00Z"));

    const TimeChart lines
        = chartOf({ Values(3, 1.0) }, DefChart::Mark::line, DefFormat::Unit::month, "2025-01-01T05:00:00Z");
    // A line needs no room after its last point, so its domain stops at the March bucket itself.
    EXPECT_EQ(xDomain(lines.data, DefFormat::Unit::month, lines.format)->second, utc("2025-03-01T05:00:00Z"));

    const TimeChart single = chartOf({ Values { 1.0 } }, DefChart::Mark::line);
    // One point on a line would make a domain that starts and ends at the same moment, which
    // cannot be scaled to a width, so there is none.
    EXPECT_FALSE(xDomain(single.data, DefFormat::Unit::day, single.format));
}

TEST(TimeChartTest, PlotsPresentFiniteValuesAtDatedBuckets)
{
    TimeChart chart
        = chartOf({ Values { 1.0, std::nullopt, infinity, 4.0 }, Values { std::nan(""), 2.0, 3.0 } });
    chart.data.series[1].mark = DefChart::Mark::line;
    // Without its date bucket 2 drops the finite 3.0 of series b. The infinity of series a in the
    // same bucket would be left out in either case.
    chart.data.axis[2].at.reset();
    const auto points = TimeChart::points(chart.data);
    std::vector<std::tuple<QString, double, DefChart::Mark>> seen;
    for (const TimeChart::Point &point : points)
        seen.emplace_back(point.series, point.value, point.mark);
    EXPECT_EQ(seen,
        (std::vector<std::tuple<QString, double, DefChart::Mark>> { { u"a"_s, 1.0, DefChart::Mark::bar },
            { u"a"_s, 4.0, DefChart::Mark::bar }, { u"b"_s, 2.0, DefChart::Mark::line } }));
    expectTicks(TimeChart::valueScale(points), { 0, 1, 2, 3, 4 }, 0, 4);
}

TEST(TimeChartTest, BucketsWithoutDatesPlotNothingOnTheScaleOfNoValues)
{
    TimeChart chart = chartOf({ Values { 5.0, 6.0 } }, DefChart::Mark::line);
    for (DefChartData::Bucket &bucket : chart.data.axis)
        bucket.at.reset();
    const auto points = TimeChart::points(chart.data);
    EXPECT_TRUE(points.empty());
    expectTicks(TimeChart::valueScale(points), { 0, 1 }, 0, 1);
    EXPECT_FALSE(xDomain(chart.data, DefFormat::Unit::day, chart.format));
    EXPECT_TRUE(dateTicks(chart.data.axis, DefFormat::Unit::day, 500, chart.format).empty());
}

TEST(TimeChartTest, StackedAreasFitTheValueScale)
{
    // The points come series by series, so the bases read a, a, b, b: series b starts at 6 in the
    // first bucket and at 2 in the second. The stacks reach 12 and 10, and a scale made from the
    // single values would end near 8 and let the upper area leave the plot.
    const TimeChart chart = chartOf({ Values { 6.0, 2.0 }, Values { 6.0, 8.0 } }, DefChart::Mark::area);
    const auto points = TimeChart::points(chart.data);
    EXPECT_EQ(TimeChart::stackBases(points), (std::vector<double> { 0, 0, 6, 2 }));
    EXPECT_GE(TimeChart::valueScale(points).hi, 12);

    const TimeChartPlot plot = plotOf(chart);
    ASSERT_EQ(plot.areas.size(), 2u);
    for (const TimeChartPlot::Area &area : plot.areas)
        EXPECT_GE(area.outline.boundingRect().top(), plot.scales.plot.top());
    // The second area lies on the first: its lower edge is the first one's upper edge.
    EXPECT_DOUBLE_EQ(plot.areas[1].outline.back().y(), plot.areas[0].outline.front().y());
    EXPECT_NEAR(plot.areas[0].color.alphaF(), 0.25, 0.001);
    // Each area carries a solid line at its own value.
    ASSERT_EQ(plot.lines.size(), 2u);
    // There are exactly two lines here, yet the second stays solid: the dashes that tell two plain
    // lines apart are not used on areas.
    EXPECT_FALSE(plot.lines[1].dashed);
    EXPECT_DOUBLE_EQ(plot.lines[1].points[0].y(), plot.scales.y(6));
}

TEST(TimeChartTest, BarsOfSeveralSeriesStandSideBySideInTheirUnit)
{
    // Ten days over 400 points: 40 points a day.
    const TimeChartPlot pair = plotOf(chartOf({ Values(10, 1.0), Values(10, 0.5) }));
    ASSERT_EQ(pair.bars.size(), 20u);
    // Bars are stored series by series, so index 10 is the first day of the second series. Each of
    // the two gets half of the 40 points and gives up half a point on either side: 0.5 to 19.5,
    // then 20.5 to 39.5.
    const QRectF &first = pair.bars[0].rect;
    const QRectF &second = pair.bars[10].rect;
    EXPECT_DOUBLE_EQ(first.left(), 0.5);
    EXPECT_DOUBLE_EQ(first.width(), 19);
    EXPECT_DOUBLE_EQ(second.left(), 20.5);
    EXPECT_DOUBLE_EQ(second.width(), 19);
    EXPECT_DOUBLE_EQ(pair.bars[1].rect.left(), 40.5);
    EXPECT_DOUBLE_EQ(first.top(), 0);
    EXPECT_DOUBLE_EQ(first.bottom(), 100);
    EXPECT_DOUBLE_EQ(second.top(), 50);
    EXPECT_EQ(pair.bars[10].color, secondColor);

    const TimeChartPlot single = plotOf(chartOf({ Values(10, 1.0) }));
    // A lone series has the whole day less the same two half points, 40 - 1.
    EXPECT_DOUBLE_EQ(single.bars[0].rect.width(), 39);

    // A negative bar hangs from zero.
    const TimeChartPlot negative = plotOf(chartOf({ Values { -2.0, 2.0 } }));
    // Y grows downwards, so zero is the top edge of a negative bar and its value the bottom edge.
    EXPECT_DOUBLE_EQ(negative.bars[0].rect.top(), negative.scales.y(0));
    EXPECT_DOUBLE_EQ(negative.bars[0].rect.bottom(), negative.scales.y(-2));
}

TEST(TimeChartTest, DashesTheSecondOfExactlyTwoLines)
{
    const TimeChartPlot two = plotOf(chartOf({ Values(5, 1.0), Values(5, 0.6) }, DefChart::Mark::line));
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_FALSE(two.lines[0].dashed);
    EXPECT_TRUE(two.lines[1].dashed);
    const TimeChartPlot three
        = plotOf(chartOf({ Values(5, 1.0), Values(5, 0.6), Values(5, 0.3) }, DefChart::Mark::line));
    for (const TimeChartPlot::Line &line : three.lines)
        EXPECT_FALSE(line.dashed);

    // Five points drawn and four left out: at 2 pixels a point a row through the dashed line
    // alternates between the line's colour and the background, the solid line never does.
    QImage image(800, 260, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds arbitrary pixels until it is filled, and the count below depends on a
    // clear background.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before any pixel is read. Scaling by 2 makes one point
        // two pixels, hence the doubled y values below.
        QPainter painter(&image);
        painter.scale(2, 2);
        two.paint(painter, Qt::transparent);
    }
    // Counts the separate painted stretches in one pixel row. It goes from x = 20 to 780, 380
    // points, to stay clear of both ends, and takes a pixel as painted above half opacity, so that
    // soft dash edges do not add stretches.
    const auto runs = [&](double y) {
        int count = 0;
        bool inside = false;
        for (int x = 20; x < 780; ++x) {
            const bool painted = qAlpha(image.pixel(x, int(y * 2))) > 128;
            count += painted && !inside;
            inside = painted;
        }
        return count;
    };
    EXPECT_EQ(runs(two.scales.y(1)), 1);
    // 380 points of line hold 42 dashes of 9 points.
    EXPECT_NEAR(runs(two.scales.y(0.6)), 42, 1);
    EXPECT_EQ(image.pixelColor(400, int(two.scales.y(1) * 2)).rgb(), firstColor.rgb());
}

TEST(TimeChartTest, DotsAndLinesSkipMissingValues)
{
    const TimeChartPlot dots = plotOf(chartOf({ Values { 1.0, std::nullopt, 3.0 } }, DefChart::Mark::point));
    ASSERT_EQ(dots.dots.size(), 2u);
    // The dates of a point chart end at its last bucket, so the third of three buckets lies on the
    // right edge at 400. The missing middle value leaves its place empty and does not pull the
    // last dot nearer.
    EXPECT_DOUBLE_EQ(dots.dots[1].center.x(), 400);
    const TimeChartPlot line = plotOf(chartOf({ Values { 1.0, std::nullopt, 3.0 } }, DefChart::Mark::line));
    ASSERT_EQ(line.lines.size(), 1u);
    // A gap does not split the line: one line joins the points on either side of it.
    EXPECT_EQ(line.lines[0].points.size(), 2);
}

TEST(TimeChartTest, TakesTheWidthOfferedAtAHeightOfHundredThirty)
{
    const TimeChart chart = chartOf({ Values(30, 1.0) });
    const View offered = chart.body();
    layoutView(offered, { 500, 300 });
    EXPECT_EQ(offered.frame().size(), QSizeF(500, TimeChart::height));
    // Asked for its ideal size before any width is known, it is as wide as a first drawing.
    const View ideal = chart.body();
    // fixedSize makes the chart choose its own width in place of the 500 offered. The frame is
    // read from the chart, not from the view wrapped round it.
    layoutView(ideal.fixedSize(), { 500, 300 });
    EXPECT_EQ(ideal.frame().size(), QSizeF(340, TimeChart::height));
}

} // namespace
