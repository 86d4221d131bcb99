/*
 * Checks how query rows are reduced to one number, first by calling the static aggregate directly,
 * then by reading the aggregate step out of a query, and last through metric, which filters the
 * rows, aggregates them and looks up the field's definition. The first two tests are tables of
 * cases built from JSON text, where an empty optional means that there is no result. The last test
 * fills a context with a model, rows and a format before querying it.
 */
#include "EngineTestSupport.h"
#include "definitions/DefModel.h"
#include "engine/DefQueryContext.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Each text must parse to a JSON object, because the result of object() is dereferenced unchecked.
// Ids and indexes both count up from 0 in list order.
std::vector<DefRow> rowsWith(std::initializer_list<const char *> values)
{
    std::vector<DefRow> rows;
    qint64 index = 0;
    for (const char *v : values) {
        DefRow r;
        r.id = QString::number(index);
        r.index = index++;
        r.values = *parsed(v).object();
        rows.push_back(std::move(r));
    }
    return rows;
}

// A null field becomes an empty optional, which stands for an aggregate without a field, not one
// with an empty name.
std::optional<double> aggregate(const std::vector<DefRow> &rows, const char *op, const char *field)
{
    return DefQueryContext::aggregate(
        rows, QString::fromUtf8(op), field ? std::optional<QString>(QString::fromUtf8(field)) : std::nullopt);
}

// Date aggregates come back as seconds since 1970, so expected dates are converted to the same
// unit.
double seconds(const char *iso)
{
    return double(utc(iso).toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

TEST(DefQueryAggregates, Operations)
{
    // Seven rows without values tell the two counts apart: 7 without a field, 0 for "v".
    const auto empty = rowsWith({ "{}", "{}", "{}", "{}", "{}", "{}", "{}" });
    // Null and missing values are left out and true weighs 1, so "v" has count 3, sum 1 + 2 + 1 =
    // 4 and mean 4/3.
    const auto mixed
        = rowsWith({ R"({"v": 1})", R"({"v": 2})", R"({"v": true})", R"({"v": null})", R"({"w": 5})" });
    // All four values are present and counted, but none is a number, not even "12", so the sum is
    // empty rather than 0.
    const auto texts
        = rowsWith({ R"({"v": "12"})", R"({"v": "abc"})", R"({"v": [1]})", R"({"v": {"n": 1}})" });
    const auto odd = rowsWith({ R"({"v": 3})", R"({"v": 1})", R"({"v": 2})" });
    const auto even = rowsWith({ R"({"v": 4})", R"({"v": 1})", R"({"v": 3})", R"({"v": 2})" });
    // The day text stands for noon UTC and gives the maximum. The unreadable date still counts as
    // a value but does not affect min or max.
    const auto dates = rowsWith(
        { R"({"v": "2025-03-01"})", R"({"v": "2025-02-01T08:00:00Z"})", R"({"v": "2025-xx-01 junk"})" });
    const auto flags = rowsWith({ R"({"v": true})", R"({"v": false})", R"({"v": true})" });

    struct Case
    {
        const std::vector<DefRow> *rows;
        const char *op;
        const char *field;
        std::optional<double> expected;
    };
    const Case cases[] = {
        { &empty, "count", nullptr, 7 },
        { &empty, "count", "v", 0 },
        { &mixed, "count", "v", 3 },
        { &texts, "count", "v", 4 },
        { &mixed, "mean", "v", 4.0 / 3.0 },
        { &mixed, "sum", "v", 4 },
        { &texts, "sum", "v", std::nullopt },
        { &odd, "median", "v", 2 },
        { &even, "median", "v", 2.5 },
        { &even, "min", "v", 1 },
        { &even, "max", "v", 4 },
        { &dates, "min", "v", seconds("2025-02-01T08:00:00Z") },
        { &dates, "max", "v", seconds("2025-03-01T12:00:00Z") },
        { &dates, "count", "v", 3 },
        { &flags, "sum", "v", 2 },
        { &flags, "mean", "v", 2.0 / 3.0 },
        { &odd, "sum", nullptr, std::nullopt },
        { &odd, "avg", "v", std::nullopt },
        { &odd, "Sum", "v", std::nullopt },
    };
    for (const Case &c : cases) {
        const auto value = aggregate(*c.rows, c.op, c.field);
        // Both sides must agree on having a value before either is dereferenced below. A mismatch
        // ends the test, so later cases do not run.
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.op << " " << (c.field ? c.field : "-");
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.expected) << c.op << " " << (c.field ? c.field : "-");
        }
    }
    // With no rows at all, a count is still 0 while a sum has no value.
    EXPECT_EQ(aggregate({}, "count", nullptr), 0.0);
    EXPECT_EQ(aggregate({}, "sum", "v"), std::nullopt);
}

TEST(DefQueryAggregates, TheAggregateStepIsTheFirstUsableOne)
{
    struct Case
    {
        const char *query;
        std::optional<DefQueryContext::AggregateSpec> expected;
    };
    const auto step = [](const char *op, std::optional<QString> field) {
        return std::optional(DefQueryContext::AggregateSpec { QString::fromUtf8(op), std::move(field) });
    };
    // Steps with an empty list, a non-object entry or an entry without "op" are passed over until
    // a usable one is found. A field that is not a text does not disqualify its entry: count with
    // field 7 wins over the later sum and simply loses its field.
    const Case cases[] = {
        { "{}", std::nullopt },
        { "[1]", std::nullopt },
        { R"({"transform": {"aggregate": [{"op": "sum"}]}})", std::nullopt },
        { R"({"transform": [{"filter": {"field": "a", "valid": true}}, {"aggregate": [{"op": "sum", "field": "n"}]}]})",
            step("sum", QStringLiteral("n")) },
        { R"({"transform": [{"aggregate": []}, {"aggregate": [{"op": "max", "field": "n"}]}]})",
            step("max", QStringLiteral("n")) },
        { R"({"transform": [{"aggregate": [3]}, {"aggregate": [{"field": "n"}]}, {"aggregate": [{"op": "count"}]}]})",
            step("count", std::nullopt) },
        { R"({"transform": [{"aggregate": [{"op": "count", "field": 7}, {"op": "sum", "field": "n"}]}]})",
            step("count", std::nullopt) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DefQueryContext::aggregateSpec(parsed(c.query)), c.expected) << c.query;
}

TEST(DefQueryAggregates, MetricOverTheQueryRows)
{
    DefQueryContext q;
    q.model.records = DefRecords {};
    DefField score = field("score");
    score.display = QStringLiteral("stars");
    q.model.records->shared = { score };
    // The filter keeps team "a", so the mean is (4 + 2) / 2 = 3; over all three rows it would be
    // 11/3.
    q.records = rowsWith(
        { R"({"score": 4, "team": "a"})", R"({"score": 5, "team": "b"})", R"({"score": 2, "team": "a"})" });
    q.format = usFormat();

    const auto mean = q.metric(parsed(
        R"({"transform": [{"filter": {"field": "team", "equal": "a"}}, {"aggregate": [{"op": "mean", "field": "score"}]}]})"));
    ASSERT_TRUE(mean.value);
    EXPECT_DOUBLE_EQ(*mean.value, 3);
    ASSERT_TRUE(mean.field);
    EXPECT_EQ(mean.field->key, QStringLiteral("score"));
    EXPECT_EQ(
        q.format.aggregateText(&*mean.field, QStringLiteral("mean"), *mean.value), QStringLiteral("3.0 ★"));

    // A field the model does not know still aggregates, with no field to describe it.
    const auto unknown
        = q.metric(parsed(R"({"transform": [{"aggregate": [{"op": "count", "field": "team"}]}]})"));
    EXPECT_EQ(unknown.value, 3.0);
    EXPECT_FALSE(unknown.field);

    // A transform without an aggregate step yields neither a value nor a field.
    const auto none = q.metric(parsed(R"({"transform": [{"sort": [{"field": "score"}]}]})"));
    EXPECT_FALSE(none.value);
    EXPECT_FALSE(none.field);
    // "count" with a field that is not a text counts every row; any other op has nothing.
    EXPECT_EQ(
        q.metric(parsed(R"({"transform": [{"aggregate": [{"op": "count", "field": 1}]}]})")).value, 3.0);
    EXPECT_FALSE(q.metric(parsed(R"({"transform": [{"aggregate": [{"op": "sum", "field": 1}]}]})")).value);
}
