/*
 * Checks how a bar list gets from chart data to what it draws: a row's label, value and colour,
 * the bar's fraction of the track, and the text of the value. The chart data is built by
 * categories, with three fixed buckets, and goes straight into BarList::row. Fractions need two
 * steps, since scaleTop looks at all rows before fraction can place one of them.
 */
#include "board/data/BarList.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vorn;
using namespace vorn::testing;
using namespace Qt::StringLiterals;

namespace {

using Values = std::vector<std::optional<double>>;

const AppearanceColor accent(QColor(0x4A, 0x90, 0xD9));
const std::vector<AppearanceColor> seriesColors { QColor(Qt::red), QColor(Qt::green) };

// A category chart of the buckets "x", "y" and "z" with one series per entry of `series`.
DefChartData categories(std::vector<std::pair<QString, Values>> series, bool byColor = false)
{
    // Keys are lower case and labels upper case, so a series found by a bucket's key can be told
    // from one found by its label.
    DefChartData data;
    for (const char *key : { "x", "y", "z" })
        data.axis.push_back({ QString::fromLatin1(key), QString::fromLatin1(key).toUpper(), std::nullopt });
    for (auto &[id, values] : series)
        data.series.push_back({ id, id, {}, values, std::nullopt });
    if (byColor)
        data.chart.color = u"group"_s;
    return data;
}

TEST(BarListTest, BarsAreShareOfTheLargestMagnitudeWithASliverForAnyValue)
{
    struct Case
    {
        Values values;
        std::vector<double> fractions;
    };
    // The scale does not go below 1, so 0.5 stays half a bar. In the second case 0.01 of 10 would
    // be 0.001 and is raised to 0.015, while zero and a missing value get no bar. Signs are
    // ignored: -4 sets the top at 4, and 2 fills half.
    const Case cases[] = {
        { { 0.5, 0.25 }, { 0.5, 0.25 } },
        { { 10, 0.01 }, { 1, 0.015 } },
        { { 0, std::nullopt }, { 0, 0 } },
        { { -4, 2 }, { 1, 0.5 } },
    };
    for (const Case &c : cases) {
        std::vector<BarList::Row> rows;
        for (const auto &value : c.values)
            rows.push_back({ u"row"_s, value, accent });
        const double top = BarList::scaleTop(rows);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_DOUBLE_EQ(BarList::fraction(rows[i].value, top), c.fractions[i]) << i;
    }
}

TEST(BarListTest, WritesAMissingValueAsADash)
{
    BarList list;
    list.format = usFormat();
    list.op = u"sum"_s;
    EXPECT_EQ(list.valueText(std::nullopt), u"—"_s);
    EXPECT_EQ(list.valueText(0), u"0"_s);
    EXPECT_EQ(list.valueText(1234.5), u"1,234.5"_s);
    DefField hours = field("hours");
    hours.unit = u"h"_s;
    // The unit comes from the field, so the values above, written without one, stand alone.
    list.field = hours;
    EXPECT_EQ(list.valueText(3), u"3 h"_s);
}

TEST(BarListTest, RowsTakeTheValueOfTheirSeries)
{
    const DefChartData single = categories({ { u"all"_s, { 1.0, std::nullopt, 3.0 } } });
    // A lone series need not share a bucket's name: "all" is read at the bucket's own position.
    EXPECT_EQ(BarList::row(single, 0, seriesColors, accent).value, 1.0);
    EXPECT_EQ(BarList::row(single, 1, seriesColors, accent).value, std::nullopt);
    EXPECT_EQ(BarList::row(single, 2, seriesColors, accent).label, u"Z"_s);
    EXPECT_EQ(BarList::row(single, 2, seriesColors, accent).color, accent);

    // Several series: each bucket shows the series of its own name; without a colour field
    // every bar takes the accent.
    const DefChartData several = categories({ { u"y"_s, { 1.0, 2.0, 3.0 } }, { u"x"_s, { 4.0, 5.0, 6.0 } } });
    // Bucket "x" is at position 0 and the series "x" comes second, so the value is the first of 4,
    // 5, 6. Bucket "y" takes the second of 1, 2, 3, and "z" has no series and so no value.
    EXPECT_EQ(BarList::row(several, 0, seriesColors, accent).value, 4.0);
    EXPECT_EQ(BarList::row(several, 1, seriesColors, accent).value, 2.0);
    EXPECT_EQ(BarList::row(several, 2, seriesColors, accent).value, std::nullopt);
    EXPECT_EQ(BarList::row(several, 0, seriesColors, accent).color, accent);

    const DefChartData colored
        = categories({ { u"y"_s, { 1.0, 2.0, 3.0 } }, { u"x"_s, { 4.0, 5.0, 6.0 } } }, true);
    // The colour follows the series' place, not the bucket's: "x" is the second series.
    EXPECT_EQ(BarList::row(colored, 0, seriesColors, accent).color, seriesColors[1]);
    // A bucket that names no series takes the first series' colour.
    EXPECT_EQ(BarList::row(colored, 2, seriesColors, accent).color, seriesColors[0]);

    // A value that overflowed is drawn as missing.
    const DefChartData overflowed
        = categories({ { u"all"_s, { std::numeric_limits<double>::infinity(), std::nan(""), 1.0 } } });
    EXPECT_EQ(BarList::row(overflowed, 0, seriesColors, accent).value, std::nullopt);
    EXPECT_EQ(BarList::row(overflowed, 1, seriesColors, accent).value, std::nullopt);
}

} // namespace
