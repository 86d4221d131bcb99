/*
 * Checks how a JSON description is read into a `DefChart`: which axis is the measure and which the
 * dimension, the mark, the time unit, the colour field and the title. `DefChart::parse` takes the
 * description, an optional title from outside and the model that supplies field titles and types.
 * It gives no chart when a needed part can't be read. The later tests follow a "layer" list, where
 * each layer becomes a chart of its own and takes over transforms and titles from the level above.
 */
#include "engine/DefChart.h"

#include "JSONTestSupport.h"
#include "definitions/DefModel.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::parsed;
using namespace Qt::StringLiterals;

namespace {

DefField field(const QString &key, const QString &title, DefFieldType type)
{
    DefField result;
    result.key = key;
    result.title = title;
    result.type = type;
    return result;
}

DefModel model()
{
    // The tests also chart at, kind, created_at and updated_at, which this model doesn't declare,
    // so the reader must know by itself which of them hold times. For due and alarm the type comes
    // from here: a Date counts as temporal, a Time doesn't.
    DefModel result;
    result.board = { field(u"amount"_s, u"Amount"_s, DefFieldType::Number),
        field(u"category"_s, u"Category"_s, DefFieldType::Choice),
        field(u"due"_s, u"Due"_s, DefFieldType::Date), field(u"alarm"_s, u"Alarm"_s, DefFieldType::Time) };
    return result;
}

using Unit = DefFormat::Unit;

} // namespace

TEST(DefChartTest, ReadsMeasureDimensionMarkAndColour)
{
    struct Case
    {
        const char *description;
        DefChart::Mark mark;
        QString op;
        std::optional<QString> measureField;
        QString dimensionField;
        bool temporal;
        std::optional<Unit> unit;
        std::optional<QString> color;
        QString title;
    };
    // The axis that holds "aggregate" is the measure, whether x or y. A mark that isn't recognised
    // becomes a bar, including "Line", as case matters. An unknown unit such as "quarter" is
    // dropped, but the dimension stays temporal. A colour counts only as an object whose "field"
    // is a text. Titles join the measure and the unit, or the dimension's key if there is no unit:
    // "Amount by month", "Amount by alarm". A count is named "Count" even when it has a field, a
    // field the model lacks goes by its key, and a measure without a field goes by its op.
    const Case cases[] = {
        { R"({"mark": "line", "encoding": {"x": {"field": "at", "timeUnit": "yearmonth"},
                                           "y": {"aggregate": "sum", "field": "amount"}}})",
            DefChart::Mark::line, u"sum"_s, u"amount"_s, u"at"_s, true, Unit::month, std::nullopt,
            u"Amount by month"_s },
        { R"({"encoding": {"x": {"aggregate": "count"}, "y": {"field": "kind"}}})", DefChart::Mark::bar,
            u"count"_s, std::nullopt, u"kind"_s, false, std::nullopt, std::nullopt, u"Count by kind"_s },
        { R"({"mark": {"type": "area"}, "encoding": {"x": {"field": "category"}, "y": {"aggregate": "count",
              "field": "amount"}, "color": {"field": "kind"}}})",
            DefChart::Mark::area, u"count"_s, u"amount"_s, u"category"_s, false, std::nullopt, u"kind"_s,
            u"Count by category"_s },
        { R"({"mark": "Line", "encoding": {"x": {"field": "kind"}, "y": {"aggregate": "mean"}, "color": "kind"}})",
            DefChart::Mark::bar, u"mean"_s, std::nullopt, u"kind"_s, false, std::nullopt, std::nullopt,
            u"mean by kind"_s },
        { R"({"mark": 3, "encoding": {"x": {"field": "created_at", "timeUnit": "quarter"},
              "y": {"aggregate": "avg", "field": "unknown"}, "color": {"field": 4}}})",
            DefChart::Mark::bar, u"avg"_s, u"unknown"_s, u"created_at"_s, true, std::nullopt, std::nullopt,
            u"unknown by created_at"_s },
        { R"({"mark": {}, "encoding": {"x": {"field": "due", "timeUnit": "yearmonthdatehours"},
              "y": {"aggregate": "max", "field": "amount"}}})",
            DefChart::Mark::bar, u"max"_s, u"amount"_s, u"due"_s, true, Unit::hour, std::nullopt,
            u"Amount by hour"_s },
        { R"({"mark": "point", "encoding": {"x": {"field": "alarm"}, "y": {"aggregate": "min", "field": "amount"}}})",
            DefChart::Mark::point, u"min"_s, u"amount"_s, u"alarm"_s, false, std::nullopt, std::nullopt,
            u"Amount by alarm"_s },
        { R"({"encoding": {"x": {"field": "updated_at", "timeUnit": "yearweek"}, "y": {"aggregate": "count"}}})",
            DefChart::Mark::bar, u"count"_s, std::nullopt, u"updated_at"_s, true, Unit::week, std::nullopt,
            u"Count by week"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        const std::optional<DefChart> chart = DefChart::parse(parsed(c.description), std::nullopt, model());
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->mark, c.mark);
        EXPECT_EQ(chart->measure.op, c.op);
        EXPECT_EQ(chart->measure.field, c.measureField);
        EXPECT_EQ(chart->dimension.field, c.dimensionField);
        EXPECT_EQ(chart->dimension.temporal, c.temporal);
        EXPECT_EQ(chart->dimension.unit, c.unit);
        EXPECT_EQ(chart->color, c.color);
        EXPECT_EQ(chart->title, c.title);
        // Without a "transform" the optional stays unset here, while a layer without one holds an
        // empty array, as the layer test shows.
        EXPECT_FALSE(chart->transform);
        EXPECT_FALSE(chart->layers);
    }
}

TEST(DefChartTest, UnreadableSpecificationsGiveNoChart)
{
    // A chart needs an aggregate on one axis and a field name on the other. In the last entry the
    // first object in the list has no encoding, and there is no chart, although a readable layer
    // follows and the outer encoding is readable too.
    const char *descriptions[] = {
        "null",
        "{}",
        "[]",
        R"({"mark": "bar"})",
        R"({"encoding": {"x": {"field": "at"}}})",
        R"({"encoding": {"x": [], "y": {"aggregate": "count"}}})",
        R"({"encoding": {"x": {"field": "at"}, "y": {"field": "amount"}}})",
        // x holds "aggregate", so x is the measure even though its op is not a text.
        R"({"encoding": {"x": {"aggregate": 1, "field": "at"}, "y": {"aggregate": "sum", "field": "amount"}}})",
        R"({"encoding": {"x": {"field": 5}, "y": {"aggregate": "count"}}})",
        R"({"layer": []})",
        R"({"layer": [1, {"mark": "bar"}, {"encoding": {"x": {"field": "at"}, "y": {"aggregate": "count"}}}],
            "encoding": {"x": {"field": "at"}, "y": {"aggregate": "count"}}})",
    };
    for (const char *description : descriptions)
        EXPECT_FALSE(DefChart::parse(parsed(description), std::nullopt, model())) << description;
}

TEST(DefChartTest, NodeTitleBeatsSpecificationTitleAndEmptyTitlesAreGenerated)
{
    const JSONValue withTitle = parsed(
        R"({"title": "Spend", "encoding": {"x": {"field": "category"}, "y": {"aggregate": "count"}}})");
    const JSONValue emptyTitle
        = parsed(R"({"title": "", "encoding": {"x": {"field": "category"}, "y": {"aggregate": "count"}}})");
    // The title from outside wins even when it is empty, and an empty title is then replaced by a
    // generated one. So the third case gives "Count by category" and doesn't fall back to "Spend".
    // The description is held by reference, so both parsed values have to outlive the cases.
    struct Case
    {
        const JSONValue &description;
        std::optional<QString> nodeTitle;
        QString expected;
    } cases[] = {
        { withTitle, u"Mine"_s, u"Mine"_s },
        { withTitle, std::nullopt, u"Spend"_s },
        { withTitle, u""_s, u"Count by category"_s },
        { emptyTitle, std::nullopt, u"Count by category"_s },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DefChart::parse(c.description, c.nodeTitle, model())->title, c.expected)
            << c.nodeTitle.value_or(u"-"_s).toStdString();
}

TEST(DefChartTest, LayersInheritTransformsTitlesAndLabels)
{
    const JSONValue description = parsed(R"({
        "title": "Weather",
        "transform": [{"filter": {"field": "at", "x-period": "7d"}}],
        "layer": [
          {"mark": "line", "transform": [{"filter": {"field": "amount", "valid": true}}],
           "encoding": {"x": {"field": "at", "timeUnit": "yearmonthdate"},
                        "y": {"aggregate": "max", "field": "amount"}}},
          {"mark": "point", "title": "Own",
           "encoding": {"x": {"aggregate": "median", "field": "amount", "title": "Middle"}, "y": {"field": "at"}}},
          {"encoding": {"x": {"field": "at"}, "y": {"aggregate": "sum"}}}
        ]})");
    const std::optional<DefChart> chart = DefChart::parse(description, std::nullopt, model());
    ASSERT_TRUE(chart);
    ASSERT_TRUE(chart->layers);
    // The third entry, a sum that names no field, makes no layer.
    ASSERT_EQ(chart->layers->size(), 2u);

    // The layered chart is its first layer's chart, carrying the layers.
    EXPECT_EQ(chart->mark, DefChart::Mark::line);
    EXPECT_EQ(chart->title, u"Weather"_s);
    // The outer steps come first and the layer's own step follows, so the layer filters what the
    // outer filter has left.
    EXPECT_EQ(chart->transform, parsed(R"([{"filter": {"field": "at", "x-period": "7d"}},
                                           {"filter": {"field": "amount", "valid": true}}])"));
    const DefChart::Layer &high = chart->layers->at(0);
    const DefChart::Layer &middle = chart->layers->at(1);
    EXPECT_EQ(high.label, u"High"_s);
    EXPECT_EQ(high.chart.dimension.unit, Unit::day);
    EXPECT_FALSE(high.chart.layers);
    // A title on the measure's axis replaces the label made from the op. The measure is on x here,
    // so the title is read from whichever axis holds the aggregate.
    EXPECT_EQ(middle.label, u"Middle"_s);
    EXPECT_EQ(middle.chart.mark, DefChart::Mark::point);
    // The enclosing title wins over the layer's own "Own".
    EXPECT_EQ(middle.chart.title, u"Weather"_s);
    EXPECT_EQ(middle.chart.transform, parsed(R"([{"filter": {"field": "at", "x-period": "7d"}}])"));

    // Without an enclosing title a layer's own title counts; with an empty one it is generated.
    const JSONValue untitled = parsed(R"({"layer": [
          {"title": "Own", "encoding": {"x": {"field": "at"}, "y": {"aggregate": "count"}}},
          {"encoding": {"x": {"field": "at"}, "y": {"aggregate": "odd"}}}]})");
    const std::optional<DefChart> own = DefChart::parse(untitled, std::nullopt, model());
    ASSERT_TRUE(own && own->layers && own->layers->size() == 2);
    EXPECT_EQ(own->layers->at(0).chart.title, u"Own"_s);
    EXPECT_EQ(own->layers->at(0).label, u"Count"_s);
    EXPECT_EQ(own->layers->at(0).chart.transform, parsed("[]"));
    // An op without a label of its own is used as written, both for the label and in the generated
    // title.
    EXPECT_EQ(own->layers->at(1).label, u"odd"_s);
    EXPECT_EQ(own->layers->at(1).chart.title, u"odd by at"_s);
    // An empty title from outside still counts as an enclosing title, so it hides "Own" and leads
    // to a generated one.
    EXPECT_EQ(DefChart::parse(untitled, u""_s, model())->layers->at(0).chart.title, u"Count by at"_s);

    // An unreadable first entry leaves a chart of the second alone.
    const JSONValue second = parsed(R"({"layer": ["x", {"encoding": {"x": {"field": "at"},
                                        "y": {"aggregate": "min", "field": "amount"}}}]})");
    const std::optional<DefChart> single = DefChart::parse(second, std::nullopt, model());
    ASSERT_TRUE(single && single->layers);
    ASSERT_EQ(single->layers->size(), 1u);
    EXPECT_EQ(single->layers->front().label, u"Low"_s);
}

TEST(DefChartTest, DeeplyNestedLayersReadWithoutRunningAway)
{
    // Each level nests the next as its first layer; the reader's depth follows the document's,
    // which the JSON reader bounds.
    std::string text = R"({"encoding": {"x": {"field": "at"}, "y": {"aggregate": "count"}}})";
    // Each pass puts two more containers round the text, an object and its array, so the nesting
    // comes to roughly two thirds of the reader's limit.
    for (int level = 0; level < JSONValue::maxDepth / 3 - 2; ++level)
        text = R"({"transform": [{"filter": {"field": "at", "valid": true}}], "layer": [)" + text + "]}";
    // The view doesn't copy the text, so the string has to stay alive and unchanged while it is
    // parsed.
    auto description = JSONValue::parse(QByteArrayView(text.data(), qsizetype(text.size())));
    ASSERT_TRUE(description.ok());
    const std::optional<DefChart> chart = DefChart::parse(description.value(), std::nullopt, model());
    ASSERT_TRUE(chart && chart->layers);
    EXPECT_EQ(chart->layers->size(), 1u);
    EXPECT_EQ(chart->title, u"Count by at"_s);
    // Each level adds one filter, and they are joined into a single flat list on the chart, so its
    // length equals the number of levels.
    EXPECT_EQ(chart->transform->array()->size(), std::size_t(JSONValue::maxDepth / 3 - 2));
}
