/*
 * Checks how a chart description and a set of rows become drawable data: an axis of buckets and,
 * for each series, one value per bucket. A test fills a `DefQueryContext` with rows, `build`
 * parses a JSON description against the context's model and passes the chart on to
 * `DefChartData::build`, and the axis, values, labels and colours are compared with results worked
 * out by hand. The context fixes the time zone and the current moment, asOf, on which the expected
 * days depend. It also holds a row memo, so rows replaced after a build have to go through
 * `setRecords`. A missing value and a zero are different results throughout.
 */
#include "engine/DefChartData.h"

#include "DefinitionBuilders.h"
#include "JSONTestSupport.h"
#include "QStringPrinting.h"
#include "definitions/DefTheme.h"
#include "definitions/Palettes.h"
#include "engine/DefQueryContext.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vorn;
using vorn::test::field;
using vorn::test::parsed;
using namespace Qt::StringLiterals;

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup
// beside the global QDateTime. A failed comparison then prints its dates in UTC, the form in which
// the tests write them.
void PrintTo(const QDateTime &date, std::ostream *out)
{
    *out << date.toUTC().toString(Qt::ISODate).toStdString();
}

namespace {

using Values = std::vector<std::optional<double>>;
constexpr std::nullopt_t none = std::nullopt;

QDateTime utc(const char *text)
{
    // The Z at the end of the texts makes Qt read them as UTC. A text that Qt can't read gives an
    // invalid QDateTime, not an error.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// An option titled by its value in capitals.
DefOption option(const QString &value, std::optional<QString> tone = std::nullopt)
{
    DefOption result = test::option(value, value.toUpper());
    result.tone = std::move(tone);
    return result;
}

const ColorPair accent { u"#111111"_s, u"#222222"_s };

// A board of records in New York, drawn at noon of 12 March 2025, three days after the clocks
// went forward.
DefQueryContext context(const char *zone = "America/New_York", const char *asOf = "2025-03-12T16:00:00Z")
{
    DefField category = field(u"category"_s, DefFieldType::Choice);
    // Only a has a tone; b and c leave it unset, which lets the colour test tell a tone from a
    // theme or palette colour. The capital titles keep the label "A" apart from the stored value
    // "a".
    category.options = std::vector<DefOption> { option(u"a"_s, u"red"_s), option(u"b"_s), option(u"c"_s) };
    DefQueryContext result;
    result.model.records = DefRecords {};
    result.model.records->shared
        = { field(u"amount"_s, DefFieldType::Number), category, field(u"mood"_s, DefFieldType::Text),
              field(u"logged"_s, DefFieldType::Datetime), field(u"due"_s, DefFieldType::Date) };
    // The zone decides where a day starts. New York is five hours behind UTC until the clock
    // change and four hours after it, so midnight appears in the expected starts as 05:00Z or
    // 04:00Z.
    result.format = DefFormat(u"en_US"_s, QTimeZone(QByteArray(zone)));
    result.asOf = utc(asOf);
    return result;
}

DefRow record(qint64 index, const char *at, const char *values = "{}")
{
    DefRow row;
    row.id = QString::number(index);
    row.index = index;
    // With a null `at` the row has no time, so it can't land in a bucket of a chart over "at".
    if (at)
        row.at = utc(at);
    // `values` has to be the text of a JSON object, because the parsed object is copied straight
    // into the row.
    row.values = *parsed(values).object();
    return row;
}

// A drawing sees its rows once; new rows need a new row cache.
void setRecords(DefQueryContext &ctx, std::vector<DefRow> rows)
{
    ctx.records = std::move(rows);
    ctx.memo = std::make_shared<RowsMemo>();
}

DefChart chartOf(const DefQueryContext &ctx, const char *description)
{
    // A description that yields no chart is reported with its text, and the test goes on with a
    // default chart instead of reading an empty optional.
    std::optional<DefChart> chart = DefChart::parse(parsed(description), std::nullopt, ctx.model);
    EXPECT_TRUE(chart) << description;
    return chart.value_or(DefChart {});
}

DefChartData build(const DefQueryContext &ctx, const char *description, const DefTheme &theme = {})
{
    return DefChartData::build(chartOf(ctx, description), ctx, theme, accent);
}

// Also checks that the axis is a pure time axis, where a bucket has a start and no label. A bucket
// without a start adds an invalid QDateTime, so the result keeps the length of the axis and later
// starts stay in their places.
std::vector<QDateTime> starts(const DefChartData &data)
{
    std::vector<QDateTime> result;
    for (const DefChartData::Bucket &bucket : data.axis) {
        EXPECT_TRUE(bucket.at);
        EXPECT_TRUE(bucket.label.isEmpty());
        result.push_back(bucket.at.value_or(QDateTime()));
    }
    return result;
}

const char *countByDay = R"({"encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"},
                                          "y": {"aggregate": "count"}}})";
const char *sumByDay = R"({"encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"},
                                        "y": {"aggregate": "sum", "field": "amount"}}})";

} // namespace

TEST(DefChartDataTest, NothingToShow)
{
    const DefQueryContext ctx = context();

    const DefChartData count = build(ctx, countByDay);
    // With no rows to start from, the axis is the one day that holds asOf. 16:00Z is noon in New
    // York, so that day began at 04:00Z.
    EXPECT_EQ(starts(count), std::vector<QDateTime> { utc("2025-03-12T04:00:00Z") });
    ASSERT_EQ(count.series.size(), 1u);
    EXPECT_EQ(count.series[0].values, Values { 0.0 });
    EXPECT_EQ(count.series[0].color, accent);
    // A count of zero is a value to draw, but a sum over no rows has no value. That is why the
    // count chart isn't empty and the sum chart below is, although both have one bucket.
    EXPECT_FALSE(count.isEmpty());

    const DefChartData sum = build(ctx, sumByDay);
    EXPECT_EQ(sum.axis.size(), 1u);
    EXPECT_EQ(sum.series[0].values, Values { none });
    EXPECT_TRUE(sum.isEmpty());
    EXPECT_EQ(sum.field, ctx.model.field(u"amount"_s));

    const DefChartData categories
        = build(ctx, R"({"encoding": {"x": {"field": "category"}, "y": {"aggregate": "count"}}})");
    EXPECT_TRUE(categories.axis.empty());
    // Without a colour field there is one series even when the axis has no buckets, and its values
    // are as empty as the axis. With a colour field the series come from the values in the rows,
    // so the split chart below has none.
    ASSERT_EQ(categories.series.size(), 1u);
    EXPECT_TRUE(categories.series[0].values.empty());
    EXPECT_TRUE(categories.isEmpty());

    const DefChartData split = build(ctx,
        R"({"encoding": {"x": {"field": "category"}, "y": {"aggregate": "count"}, "color": {"field": "mood"}}})");
    EXPECT_TRUE(split.series.empty());
    EXPECT_TRUE(split.isEmpty());
}

TEST(DefChartDataTest, TimeAxisRunsFromTheEarliestRowToAsOf)
{
    DefQueryContext ctx = context();
    // Assigning the rows directly works here because nothing has been built from this context yet.
    // Row 3 has no time, so neither its count nor its amount of 100 may show up in the results.
    ctx.records = { record(0, "2025-03-10T14:00:00Z", R"({"amount": 2})"),
        record(1, "2025-03-12T13:00:00Z", R"({"amount": "n/a"})"),
        record(2, "2025-03-10T20:00:00Z", R"({"amount": 3})"), record(3, nullptr, R"({"amount": 100})"),
        // After asOf: counted in the last bucket.
        record(4, "2025-03-14T10:00:00Z", R"({"amount": 7})") };

    const DefChartData count = build(ctx, countByDay);
    EXPECT_EQ(starts(count),
        (std::vector<QDateTime> {
            utc("2025-03-10T04:00:00Z"), utc("2025-03-11T04:00:00Z"), utc("2025-03-12T04:00:00Z") }));
    // The key is the bucket's start in seconds since 1970, written with a decimal part: 1741579200
    // is 04:00Z on 10 March 2025.
    EXPECT_EQ(count.axis[0].key, u"1741579200.0"_s);
    // Rows 0 and 2 fall on 10 March, the 11th is filled in with zero, and the 12th holds row 1 and
    // the later row 4.
    EXPECT_EQ(count.series[0].values, (Values { 2.0, 0.0, 2.0 }));
    EXPECT_EQ(count.series[0].id, u"Count by day"_s);
    EXPECT_EQ(count.series[0].label, u"Count by day"_s);

    // "sum" leaves empty buckets without a value, and a bucket whose rows hold no number too.
    EXPECT_EQ(build(ctx, sumByDay).series[0].values, (Values { 5.0, none, 7.0 }));

    // Day starts follow the clock change: the Sunday of 9 March has 23 hours.
    setRecords(ctx, { record(0, "2025-03-08T15:00:00Z") });
    // The 9th still starts at 05:00Z, because the clocks change after its midnight, and the 10th
    // starts at 04:00Z. Stepping by a fixed 24 hours would put the starts from the 10th on an hour
    // late.
    EXPECT_EQ(starts(build(ctx, countByDay)),
        (std::vector<QDateTime> { utc("2025-03-08T05:00:00Z"), utc("2025-03-09T05:00:00Z"),
            utc("2025-03-10T04:00:00Z"), utc("2025-03-11T04:00:00Z"), utc("2025-03-12T04:00:00Z") }));

    // Every row after asOf: no bucket at all.
    setRecords(ctx, { record(0, "2025-03-13T15:00:00Z") });
    // The axis would have to run from 13 March back to 12 March, so it has no days. The series is
    // still there, with no values.
    const DefChartData future = build(ctx, countByDay);
    EXPECT_TRUE(future.axis.empty());
    EXPECT_TRUE(future.series[0].values.empty());
    EXPECT_TRUE(future.isEmpty());
}

TEST(DefChartDataTest, PeriodsBoundTheAxisFromBelow)
{
    DefQueryContext ctx = context();
    // One row a day at 17:00 UTC from 11 February to 11 March, each logged an hour before asOf.
    for (int day = 0; day < 29; ++day) {
        // The last row, 28 days on, is at 17:00Z on 11 March. Seven days before asOf is 16:00Z on
        // 5 March, so the rows from day 22 on lie inside a "7d" period and the row of 4 March lies
        // outside.
        const QDateTime at = utc("2025-02-11T17:00:00Z").addDays(day);
        DefRow row = record(day, nullptr, R"({"logged": "2025-03-12T15:00:00Z"})");
        row.at = at;
        ctx.records.push_back(row);
    }
    const std::vector<QDateTime> lastWeek { utc("2025-03-05T05:00:00Z"), utc("2025-03-06T05:00:00Z"),
        utc("2025-03-07T05:00:00Z"), utc("2025-03-08T05:00:00Z"), utc("2025-03-09T05:00:00Z"),
        utc("2025-03-10T04:00:00Z"), utc("2025-03-11T04:00:00Z"), utc("2025-03-12T04:00:00Z") };
    // One row for each day from 5 to 11 March, then a zero for the 12th, which has no row but
    // holds asOf.
    const Values oneADay { 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0 };

    // On the dimension: the rows of the last 168 hours, from the day of the earliest of them.
    const DefChartData onDimension
        = build(ctx, R"({"transform": [{"filter": {"field": "at", "x-period": "7d"}}],
        "encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"}, "y": {"aggregate": "count"}}})");
    EXPECT_EQ(starts(onDimension), lastWeek);
    EXPECT_EQ(onDimension.series[0].values, oneADay);

    // On another field: older rows remain but start before the period's first day.
    const DefChartData onOther = build(ctx, R"({"transform": [{"filter": {"and": [{"field": "logged",
        "x-period": "7d"}]}}], "encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"},
        "y": {"aggregate": "count"}}})");
    // All 29 rows pass this filter, as each was logged an hour before asOf. The period inside the
    // "and" still sets the start of the axis to 5 March, and the 22 older rows are counted in no
    // bucket rather than gathered in the first one.
    EXPECT_EQ(starts(onOther), lastWeek);
    EXPECT_EQ(onOther.series[0].values, oneADay);

    // A negated period keeps the older rows, so it must not cut them off the axis.
    const DefChartData negated
        = build(ctx, R"({"transform": [{"filter": {"not": {"field": "at", "x-period": "7d"}}}],
        "encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"}, "y": {"aggregate": "count"}}})");
    // Days 0 to 21 remain, 11 February to 4 March, and the axis runs on to asOf: 18 days of
    // February and 12 of March make 30. Index 21 is 4 March, the last day with a row, and index 22
    // is 5 March.
    ASSERT_EQ(negated.axis.size(), 30u);
    EXPECT_EQ(negated.axis.front().at, utc("2025-02-11T05:00:00Z"));
    EXPECT_EQ(negated.series[0].values.front(), 1.0);
    EXPECT_EQ(negated.series[0].values[21], 1.0);
    EXPECT_EQ(negated.series[0].values[22], 0.0);

    // No row has a date: the one unit that holds asOf, also with a period.
    const DefChartData undated = build(ctx, R"({"transform": [{"filter": {"field": "at", "x-period": "30d"}}],
        "encoding": {"x": {"field": "due", "timeUnit": "yearmonthdate"}, "y": {"aggregate": "count"}}})");
    // The rows hold no "due" value, so there is no earliest date to start from, and the 30 days of
    // the filter don't stretch the axis back either.
    EXPECT_EQ(starts(undated), std::vector<QDateTime> { utc("2025-03-12T04:00:00Z") });
    EXPECT_EQ(undated.series[0].values, Values { 0.0 });
}

TEST(DefChartDataTest, TimeAxisStopsAtFourHundredBuckets)
{
    DefQueryContext ctx = context();
    ctx.records = { record(0, "2025-02-10T16:30:00Z"),
        record(1, "2025-02-27T06:59:59Z"), // the last second of the 399th hour
        record(2, "2025-02-27T07:00:00Z"), // the 400th hour starts
        record(3, "2025-03-12T16:00:00Z"), record(4, "2025-03-20T00:00:00Z") };
    const DefChartData data = build(ctx,
        R"({"encoding": {"x": {"field": "at", "timeUnit": "yearmonthdatehours"}, "y": {"aggregate": "count"}}})");
    // Reaching asOf would take 721 hours: 30 days and the hour of asOf itself. The axis keeps the
    // earliest 400, so it ends 399 hours after 16:00Z on 10 February, at 07:00Z on the 27th.
    ASSERT_EQ(data.axis.size(), 400u);
    EXPECT_EQ(data.axis.front().at, utc("2025-02-10T16:00:00Z"));
    EXPECT_EQ(data.axis.back().at, utc("2025-02-27T07:00:00Z"));
    EXPECT_EQ(data.series[0].values.front(), 1.0);
    EXPECT_EQ(data.series[0].values[398], 1.0);
    // The last bucket has no upper end. It takes row 2 at its very start, row 3 at asOf and row 4
    // after asOf, while row 1, one second earlier than row 2, stays in the bucket before.
    EXPECT_EQ(data.series[0].values[399], 3.0);
}

TEST(DefChartDataTest, PlainNumbersAndBooleansCountAsSecondsSince1970)
{
    DefQueryContext ctx = context("UTC", "1972-06-01T00:00:00Z");
    // 90 is read as 00:01:30 and true as 00:00:01 on 1 January 1970, so both count in the first
    // year. The text "soon" is no date and counts nowhere.
    ctx.records = { record(0, nullptr, R"({"due": 90})"), record(1, nullptr, R"({"due": true})"),
        record(2, nullptr, R"({"due": "1971-05-05"})"), record(3, nullptr, R"({"due": "soon"})") };
    const DefChartData data = build(
        ctx, R"({"encoding": {"x": {"field": "due", "timeUnit": "year"}, "y": {"aggregate": "count"}}})");
    ASSERT_EQ(data.axis.size(), 3u);
    EXPECT_EQ(data.axis[0].key, u"0.0"_s);
    // The start of 1971: 365 days of 86400 seconds.
    EXPECT_EQ(data.axis[1].key, u"31536000.0"_s);
    EXPECT_EQ(data.series[0].values, (Values { 2.0, 1.0, 0.0 }));

    // A row's time counts in whole seconds, as its ISO-8601 text has them: half a second before
    // 1970 is still in 1969.
    DefQueryContext early = context("UTC", "1970-06-01T00:00:00Z");
    early.records = { record(0, "1969-12-31T23:59:59.500Z") };
    const DefChartData byYear = build(
        early, R"({"encoding": {"x": {"field": "at", "timeUnit": "year"}, "y": {"aggregate": "count"}}})");
    // Half a second before 1970 has to round down to -1. Cutting toward zero would give 0, and the
    // 1969 bucket would be lost.
    EXPECT_EQ(starts(byYear),
        (std::vector<QDateTime> { utc("1969-01-01T00:00:00Z"), utc("1970-01-01T00:00:00Z") }));
    EXPECT_EQ(byYear.series[0].values, (Values { 1.0, 0.0 }));

    DefRow probe = record(9, nullptr, R"({"due": 60})");
    const std::vector<QDateTime> bucketStarts { utc("1970-01-01T00:00:00Z"), utc("1970-01-01T00:01:00Z") };
    // A bucket includes its own start, so 60 seconds belongs to the second one. A time before the
    // first start, an unreadable text and a missing value each give -1, which means no bucket.
    EXPECT_EQ(DefChartData::timeBucketIndex(probe, u"due"_s, bucketStarts), 1);
    EXPECT_EQ(
        DefChartData::timeBucketIndex(record(9, nullptr, R"({"due": -1})"), u"due"_s, bucketStarts), -1);
    EXPECT_EQ(
        DefChartData::timeBucketIndex(record(9, nullptr, R"({"due": "x"})"), u"due"_s, bucketStarts), -1);
    EXPECT_EQ(DefChartData::timeBucketIndex(record(9, nullptr), u"due"_s, bucketStarts), -1);
}

TEST(DefChartDataTest, CategoryAxisOrdersAndSplitsIntoSeries)
{
    DefQueryContext ctx = context();
    ctx.records = { record(0, "2025-03-01T10:00:00Z", R"({"category": "c", "mood": "calm", "amount": 1})"),
        record(1, "2025-03-02T10:00:00Z", R"({"category": "zz", "mood": "busy", "amount": 2})"),
        record(2, "2025-03-03T10:00:00Z", R"({"category": "a", "amount": 4})"),
        record(3, "2025-03-04T10:00:00Z", R"({"mood": "calm", "amount": 8})"),
        record(4, "2025-03-05T10:00:00Z", R"({"category": "c", "mood": "calm", "amount": 16})") };
    // Newest first, the rows come as 4, 3, 2, 1, 0, and that sets the order of the series: calm
    // from row 4, the missing mood from row 2, busy from row 1. Option b is declared but no row
    // holds it, so it gets no bucket.
    const DefChartData data = build(ctx, R"({"title": "Spend", "encoding": {"x": {"field": "category"},
        "y": {"aggregate": "sum", "field": "amount"}, "color": {"field": "mood"}}})");

    std::vector<QString> keys, labels;
    for (const DefChartData::Bucket &bucket : data.axis) {
        keys.push_back(bucket.key);
        labels.push_back(bucket.label);
        EXPECT_FALSE(bucket.at);
    }
    // Declared options first (a, c), then the others as they come in query order, which is
    // newest first: the missing value, then zz.
    EXPECT_EQ(labels, (std::vector<QString> { u"A"_s, u"C"_s, u"None"_s, u"zz"_s }));
    // The bucket of the missing value has the key "~", apart from its label "None".
    EXPECT_EQ(keys[2], u"~"_s);
    EXPECT_NE(keys[0], keys[1]);

    ASSERT_EQ(data.series.size(), 3u);
    EXPECT_EQ(data.series[0].label, u"calm"_s);
    // Calm has 1 + 16 = 17 in c, and 8 from the row without a category. Where a series has no row
    // in a bucket, the sum is missing, not zero.
    EXPECT_EQ(data.series[0].values, (Values { none, 17.0, 8.0, none }));
    // Rows without a colour value form a series named after the chart.
    EXPECT_EQ(data.series[1].id, u"Spend"_s);
    EXPECT_EQ(data.series[1].label, u"None"_s);
    EXPECT_EQ(data.series[1].values, (Values { 4.0, none, none, none }));
    EXPECT_EQ(data.series[2].label, u"busy"_s);
    EXPECT_EQ(data.series[2].values, (Values { none, none, none, 2.0 }));

    // A dated dimension without a unit groups by its distinct values.
    const DefChartData byDue
        = build(ctx, R"({"encoding": {"x": {"field": "logged"}, "y": {"aggregate": "count"}}})");
    // None of the rows has a "logged" value, so all five share the bucket of the missing value. It
    // has no start, although the field is a Datetime.
    ASSERT_EQ(byDue.axis.size(), 1u);
    EXPECT_EQ(byDue.axis[0].key, u"~"_s);
    EXPECT_FALSE(byDue.axis[0].at);
    EXPECT_EQ(byDue.series[0].values, Values { 5.0 });

    const std::vector<CategoryValue> categories { JSONValue(u"c"_s), std::nullopt };
    // In the list, std::nullopt stands for the missing value, so a row without a category finds
    // place 1. The value "a" isn't listed and gives -1.
    EXPECT_EQ(DefChartData::categoryBucketIndex(ctx.records[4], categories, u"category"_s), 0);
    EXPECT_EQ(DefChartData::categoryBucketIndex(ctx.records[3], categories, u"category"_s), 1);
    EXPECT_EQ(DefChartData::categoryBucketIndex(ctx.records[2], categories, u"category"_s), -1);
    EXPECT_TRUE(DefChartData::matchesCategory(ctx.records[3], u"category"_s, std::nullopt));
    EXPECT_FALSE(DefChartData::matchesCategory(ctx.records[3], u"mood"_s, std::nullopt));
    // The type counts too: the number 1 doesn't match the text "1".
    EXPECT_FALSE(
        DefChartData::matchesCategory(record(9, nullptr, R"({"mood": 1})"), u"mood"_s, JSONValue(u"1"_s)));
}

// A value that equals nothing, not even itself, still names a series and a bucket of its own,
// but no row is ever found in them; rows after it keep their places.
TEST(DefChartDataTest, AValueThatEqualsNothingHoldsNoRows)
{
    DefQueryContext ctx = context();
    ctx.records = { record(0, "2025-03-05T10:00:00Z", R"({"category": "x", "mood": "calm"})"),
        record(1, "2025-03-04T10:00:00Z", R"({"category": "x"})"),
        record(2, "2025-03-03T10:00:00Z", R"({"category": "y", "mood": "calm"})"),
        record(3, "2025-03-02T10:00:00Z", R"({"category": "y", "mood": "busy"})") };
    // JSON text can't express NaN, so it is put into the parsed rows by hand, before the first
    // build fills the row memo.
    const JSONValue notANumber(std::numeric_limits<double>::quiet_NaN());
    ctx.records[1].values.insert_or_assign(u"mood"_s, notANumber);
    ctx.records[2].values.insert_or_assign(u"category"_s, notANumber);

    const DefChartData data = build(ctx, R"({"encoding": {"x": {"field": "category"},
        "y": {"aggregate": "count"}, "color": {"field": "mood"}}})");
    ASSERT_EQ(data.axis.size(), 3u);
    ASSERT_EQ(data.series.size(), 3u);
    EXPECT_EQ(data.series[0].label, u"calm"_s);
    // Row 2 is calm but its category is NaN, so calm counts row 0 alone. Row 1 is lost in the same
    // way through its mood. Row 3 must still count at index 2 of the third series, which fails if
    // the unmatched bucket or series is dropped.
    EXPECT_EQ(data.series[0].values, (Values { 1.0, 0.0, 0.0 }));
    EXPECT_EQ(data.series[1].values, (Values { 0.0, 0.0, 0.0 }));
    EXPECT_EQ(data.series[2].label, u"busy"_s);
    EXPECT_EQ(data.series[2].values, (Values { 0.0, 0.0, 1.0 }));
}

TEST(DefChartDataTest, SeriesColours)
{
    const std::vector<ColorPair> &palette = seriesPalette();
    const std::vector<ColorPair> &two = DefChartData::twoSeriesPalette();
    const ColorPair themed { u"#ABCDEF"_s, u"#FEDCBA"_s };
    const ColorPair red { u"#FF3B30"_s, u"#FF453A"_s };
    DefTheme theme;
    // "calm" is a plain mood, while "b" is also a declared option without a tone, so one theme
    // covers both ways of meeting a theme colour.
    theme.colors = { { u"calm"_s, themed }, { u"b"_s, themed } };

    // The rows of a case share one time, and their series then come in the order listed, unless
    // declared options reorder them: c before a in the rows still gives a first, in red.
    // `expected` holds one colour per series in that final order. Two series take the two-colour
    // palette only when neither has a colour of its own; otherwise the uncoloured one starts at
    // the first entry of the series palette.
    struct Case
    {
        const char *name;
        std::vector<const char *> values;
        QString colorField;
        std::vector<ColorPair> expected;
    } cases[] = {
        { "one value takes the accent", { R"({"mood": "x"})" }, u"mood"_s, { accent } },
        { "two plain values", { R"({"mood": "x"})", R"({"mood": "y"})" }, u"mood"_s, { two[0], two[1] } },
        { "three plain values", { R"({"mood": "x"})", R"({"mood": "y"})", R"({"mood": 3})" }, u"mood"_s,
            { palette[0], palette[1], palette[2] } },
        { "a theme colour turns two values to the series palette",
            { R"({"mood": "calm"})", R"({"mood": "y"})" }, u"mood"_s, { themed, palette[0] } },
        { "option tones, after declared order", { R"({"category": "c"})", R"({"category": "a"})" },
            u"category"_s, { red, palette[0] } },
        { "a theme colour wins over a tone-less option", { R"({"category": "b"})", R"({})" }, u"category"_s,
            { themed, palette[0] } },
        { "the palette wraps after eight and only advances for uncoloured series",
            { R"({"mood": 1})", R"({"mood": "calm"})", R"({"mood": 2})", R"({"mood": 3})", R"({"mood": 4})",
                R"({"mood": 5})", R"({"mood": 6})", R"({"mood": 7})", R"({"mood": 8})", R"({"mood": 9})" },
            u"mood"_s,
            { palette[0], themed, palette[1], palette[2], palette[3], palette[4], palette[5], palette[6],
                palette[7], palette[0] } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DefQueryContext ctx = context();
        for (const char *values : c.values)
            ctx.records.push_back(record(qint64(ctx.records.size()), "2025-03-10T10:00:00Z", values));
        const QString description = uR"({"encoding": {"x": {"field": "at"}, "y": {"aggregate": "count"},
            "color": {"field": ")"_s
            + c.colorField + uR"("}}})"_s;
        // The bytes from toUtf8() are a temporary that lives until the end of this statement,
        // which is long enough because the text is parsed before `build` returns.
        const DefChartData data = build(ctx, description.toUtf8().constData(), theme);
        std::vector<ColorPair> colors;
        for (const DefChartData::Series &series : data.series)
            colors.push_back(series.color);
        EXPECT_EQ(colors, c.expected);
    }

    // A kind's colour comes from the theme only.
    DefQueryContext ctx = context();
    ctx.records = { record(0, "2025-03-10T10:00:00Z"), record(1, "2025-03-10T10:00:00Z") };
    ctx.records[0].kind = u"b"_s;
    ctx.records[1].kind = u"a"_s;
    const DefChartData kinds = build(ctx,
        R"({"encoding": {"x": {"field": "at"}, "y": {"aggregate": "count"}, "color": {"field": "kind"}}})",
        theme);
    ASSERT_EQ(kinds.series.size(), 2u);
    EXPECT_EQ(kinds.series[0].color, themed);
    // Kind a doesn't pick up the red tone of the category option with the same value. As the other
    // series has a theme colour, it takes the series palette and not the two-colour one.
    EXPECT_EQ(kinds.series[1].color, palette[0]);
}

TEST(DefChartDataTest, LayersMergeTheirAxes)
{
    DefQueryContext ctx = context();
    ctx.records = { record(0, "2025-03-08T15:00:00Z", R"({"amount": 1, "category": "b"})"),
        record(1, "2025-03-10T15:00:00Z", R"({"amount": 5, "category": "a"})"),
        record(2, "2025-03-11T15:00:00Z", R"({"amount": 3})") };
    const DefChartData data = build(ctx, R"({"layer": [
        {"mark": "line", "transform": [{"filter": {"field": "at", "gte": "2025-03-10T00:00:00Z"}}],
         "encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"}, "y": {"aggregate": "max", "field": "amount"}}},
        {"mark": "point", "encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"},
                                       "y": {"aggregate": "min", "field": "amount", "title": "High"}}}]})");
    // The filter leaves the first layer an axis from 10 to 12 March, and the second layer reaches
    // back to the 8th. The merged axis has each day once, and the values of both layers are moved
    // to its positions, so the first series begins with two missing values.
    EXPECT_EQ(starts(data),
        (std::vector<QDateTime> { utc("2025-03-08T05:00:00Z"), utc("2025-03-09T05:00:00Z"),
            utc("2025-03-10T04:00:00Z"), utc("2025-03-11T04:00:00Z"), utc("2025-03-12T04:00:00Z") }));
    ASSERT_EQ(data.series.size(), 2u);
    EXPECT_EQ(data.series[0].values, (Values { none, none, 5.0, 3.0, none }));
    EXPECT_EQ(data.series[1].values, (Values { 1.0, none, 5.0, 3.0, none }));
    // Two layers with one label share an id.
    EXPECT_EQ(data.series[0].id, u"High"_s);
    // "High" is the generated label for "max" and also the written axis title of the "min" layer,
    // so the id alone can't tell the two series apart.
    EXPECT_EQ(data.series[1].id, u"High"_s);
    EXPECT_EQ(data.series[0].mark, DefChart::Mark::line);
    EXPECT_EQ(data.series[1].mark, DefChart::Mark::point);
    EXPECT_EQ(data.series[0].color, DefChartData::twoSeriesPalette()[0]);
    EXPECT_EQ(data.series[1].color, DefChartData::twoSeriesPalette()[1]);
    EXPECT_EQ(data.field, ctx.model.field(u"amount"_s));
    EXPECT_TRUE(data.chart.layers);

    // A time layer and a category layer: the category buckets come first, undated.
    const DefChartData mixed = build(ctx, R"({"layer": [
        {"encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"}, "y": {"aggregate": "count"}}},
        {"encoding": {"x": {"field": "category"}, "y": {"aggregate": "sum", "field": "amount"}}}]})");
    ASSERT_EQ(mixed.axis.size(), 8u);
    EXPECT_EQ(mixed.axis[0].label, u"A"_s);
    EXPECT_EQ(mixed.axis[1].label, u"B"_s);
    EXPECT_EQ(mixed.axis[2].label, u"None"_s);
    EXPECT_EQ(mixed.axis[3].at, utc("2025-03-08T05:00:00Z"));
    // Within its own days the count is 0 on the 9th and the 12th, but in the category buckets it
    // has no value, because that layer has no bucket there. The sums are 5 for A, 1 for B and 3
    // for the row without a category.
    EXPECT_EQ(mixed.series[0].values, (Values { none, none, none, 1.0, 0.0, 1.0, 1.0, 0.0 }));
    EXPECT_EQ(mixed.series[1].values, (Values { 5.0, 1.0, 3.0, none, none, none, none, none }));

    // One layer takes the accent; an empty layer list has nothing.
    const DefChartData single = build(ctx, R"({"layer": [{"encoding": {"x": {"field": "category"},
        "y": {"aggregate": "count"}}}]})");
    ASSERT_EQ(single.series.size(), 1u);
    EXPECT_EQ(single.series[0].color, accent);
    EXPECT_EQ(single.series[0].label, u"Count"_s);

    // Parsing gives no chart for an empty "layer" list, so the list is set on a chart that is
    // already parsed. That chart's own encoding must then be ignored, or the day of asOf would
    // show up as a bucket.
    DefChart empty = chartOf(ctx, countByDay);
    empty.layers = std::vector<DefChart::Layer> {};
    const DefChartData nothing = DefChartData::build(empty, ctx, DefTheme {}, accent);
    EXPECT_TRUE(nothing.axis.empty());
    EXPECT_TRUE(nothing.series.empty());
    EXPECT_FALSE(nothing.field);
}

TEST(DefChartDataTest, SortAxisPutsUndatedBucketsFirstAndKeepsTies)
{
    // The buckets b and c share a start and have to stay in this order, as do x and y without one,
    // so the sort must be stable. The keys don't matter: x and y sort late by key and still come
    // first.
    std::vector<DefChartData::Bucket> axis { { u"b"_s, {}, utc("2025-01-02T00:00:00Z") },
        { u"x"_s, u"X"_s, std::nullopt }, { u"a"_s, {}, utc("2025-01-01T00:00:00Z") },
        { u"c"_s, {}, utc("2025-01-02T00:00:00Z") }, { u"y"_s, u"Y"_s, std::nullopt } };
    DefChartData::sortAxis(axis);
    std::vector<QString> keys;
    for (const DefChartData::Bucket &bucket : axis)
        keys.push_back(bucket.key);
    EXPECT_EQ(keys, (std::vector<QString> { u"x"_s, u"y"_s, u"a"_s, u"b"_s, u"c"_s }));
}

TEST(DefChartDataTest, FindPeriodLooksThroughStepsButNotUnderNot)
{
    // A period is found inside arrays and nested conditions, "or" included, but only as a text:
    // the number 7 gives none. Under "not" it is passed over, since the rows kept there lie
    // outside the period and an axis that began with it would cut them off.
    struct Case
    {
        const char *transform;
        std::optional<QString> period;
    } cases[] = {
        { R"([{"filter": {"field": "at", "x-period": "7d"}}])", u"7d"_s },
        { R"([{"sort": []}, {"filter": {"or": [{"field": "x", "equal": 1}, {"field": "at", "x-period": "month"}]}}])",
            u"month"_s },
        { R"([{"filter": {"field": "at", "x-period": 7}}])", std::nullopt },
        { R"([{"filter": {"not": {"field": "at", "x-period": "7d"}}}])", std::nullopt },
        { R"({"x-period": "24h"})", u"24h"_s },
        { R"("7d")", std::nullopt },
        { "[]", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(findPeriod(parsed(c.transform)), c.period) << c.transform;
}

TEST(DefChartDataTest, DeeplyNestedLayersBuildLayerByLayer)
{
    DefQueryContext ctx = context();
    ctx.records = { record(0, "2025-03-11T15:00:00Z", R"({"amount": 2})") };
    std::string text = R"({"encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"},
                                         "y": {"aggregate": "sum", "field": "amount"}}})";
    // Each pass wraps the text so far as the first of two layers. A nested layered chart counts as
    // the chart of its own first layer, so the category layers further in add no series, and just
    // two remain: the innermost sum and the outermost count.
    for (int level = 0; level < 150; ++level)
        text = R"({"layer": [)" + text
            + R"(, {"encoding": {"x": {"field": "category"}, "y": {"aggregate": "count"}}}]})";
    const DefChartData data = build(ctx, text.c_str());
    ASSERT_EQ(data.series.size(), 2u);
    EXPECT_EQ(data.series[0].label, u"Total"_s);
    EXPECT_EQ(data.series[1].label, u"Count"_s);
    // The outer category bucket (the row has no category), then the days of the nested layer.
    ASSERT_EQ(data.axis.size(), 3u);
    EXPECT_EQ(data.axis[0].key, u"~"_s);
    // After the category bucket come 11 March, the day of the row, and 12 March, the day of asOf,
    // which has no row and so no sum.
    EXPECT_EQ(data.series[0].values, (Values { none, 2.0, none }));
    EXPECT_EQ(data.series[1].values, (Values { 1.0, none, none }));
}
