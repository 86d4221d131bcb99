/*
 * Draws "Chart" nodes over a small work log and checks what ends up on the tile. A test hands
 * chart JSON to chartNode, and draw turns the node into a view, lays it out and collects its
 * texts, canvases and bar fractions. Layout has to come first, because the texts and fractions are
 * read from laid-out nodes. Category charts show up as bars, time charts as one canvas.
 */
#include "board/data/ChartView.h"

#include "DataViewTestSupport.h"
#include "board/data/TimeChart.h"
#include "renderer/node/CanvasNode.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using vorn::testing::nodesOf;
using namespace Qt::StringLiterals;

namespace {

// Entries of two teams over two days: "a" 2 and 0.5 hours, "b" 1 hour.
std::shared_ptr<DefContext> log()
{
    const auto entry = [](const char *team, double hours, const char *day) {
        return JSONValue::Object { { u"team"_s, text(team) }, { u"hours"_s, JSONValue(hours) },
            { u"day"_s, text(day) } };
    };
    return logContext(
        { entry("a", 2, "2024-03-04"), entry("b", 1, "2024-03-05"), entry("a", 0.5, "2024-03-05") });
}

// The view is kept beside the values read from it, so a test can go on to look at frames and
// nodes.
struct Drawn
{
    View view;
    QStringList texts;
    int canvases = 0;
    std::vector<double> bars;
};

// A "Chart" node carrying `description` (JSON text), with `title` when given.
JSONValue chartNode(const char *description, const char *title = nullptr)
{
    JSONValue::Object node { { u"type"_s, text("Chart") }, { chartDescriptionKey, parsed(description) } };
    if (title)
        node.emplace(u"title"_s, text(title));
    return JSONValue(std::move(node));
}

Drawn draw(const JSONValue &node)
{
    // The node gets no row of its own; the chart takes its entries from the log context.
    const View view = chartView(DefNodeView { node, nullptr, log() });
    layOut(view);
    return { view, drawnTexts(view), int(nodesOf<CanvasNode>(view.node()).size()), barFractions(view) };
}

TEST(ChartViewTest, ADescriptionThatDoesNotReadDrawsNothing)
{
    // The description "3" is valid JSON but no chart, and then even the title is left out.
    const Drawn drawn = draw(chartNode("3", "Hours"));
    EXPECT_TRUE(drawn.texts.isEmpty());
    EXPECT_TRUE(drawn.view.frame().isEmpty());
}

TEST(ChartViewTest, DrawsBarsOverCategoriesAndTimeChartsOverDates)
{
    struct Case
    {
        const char *name;
        const char *title;
        const char *description;
        QStringList texts;
        int canvases;
        std::vector<double> bars;
    };
    // Team "a" sums to 2 + 0.5 = 2.5 hours and "b" to 1, so the second bar is 1 ÷ 2.5 = 0.4 of the
    // first. Over days, the count is 1 on March 4 and 2 on March 5, which takes the value labels
    // up to 2. The date labels run on to March 6, the end of the last day. The unit "h" appears
    // with summed hours but not with a count.
    const Case cases[] = {
        { "bars per team, the unit below",
            "Hours", R"({"mark": "bar", "encoding": {"x": {"field": "team"},
               "y": {"aggregate": "sum", "field": "hours"}}})",
            { u"Hours"_s, u"a"_s, u"2.5 h"_s, u"b"_s, u"1 h"_s, u"h"_s }, 0, { 1, 0.4 } },
        { "no value shows the title and None yet alone",
            "Hours", R"({"mark": "bar", "transform": [{"filter": {"field": "team", "equal": "z"}}],
               "encoding": {"x": {"field": "team"}, "y": {"aggregate": "sum", "field": "hours"}}})",
            { u"Hours"_s, u"None yet"_s }, 0, {} },
        { "one series over days has no legend",
            "Days", R"({"mark": "line", "encoding": {"x": {"field": "day", "timeUnit": "yearmonthdate"},
               "y": {"aggregate": "count"}}})",
            { u"Days"_s, u"0"_s, u"0.5"_s, u"1"_s, u"1.5"_s, u"2"_s, u"Mar 4"_s, u"Mar 5"_s, u"Mar 6"_s }, 1,
            {} },
        { "two series over days carry a legend",
            "Teams", R"({"mark": "bar", "encoding": {"x": {"field": "day", "timeUnit": "yearmonthdate"},
               "y": {"aggregate": "sum", "field": "hours"}, "color": {"field": "team"}}})",
            { u"Teams"_s, u"0"_s, u"0.5"_s, u"1"_s, u"1.5"_s, u"2"_s, u"Mar 4"_s, u"Mar 5"_s, u"Mar 6"_s,
                u"a"_s, u"b"_s, u"h"_s },
            1, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn drawn = draw(chartNode(c.description, c.title));
        EXPECT_EQ(drawn.texts, c.texts);
        EXPECT_EQ(drawn.canvases, c.canvases);
        // Stops the test on a different number of bars, since the loop below indexes both lists.
        ASSERT_EQ(drawn.bars.size(), c.bars.size());
        for (std::size_t i = 0; i < c.bars.size(); ++i)
            EXPECT_NEAR(drawn.bars[i], c.bars[i], 1e-9);
    }
}

TEST(ChartViewTest, TimeChartIsHundredThirtyPointsHighAcrossTheTile)
{
    const Drawn drawn = draw(chartNode(R"({"mark": "area", "encoding": {"x": {"field": "day",
        "timeUnit": "yearmonthdate"}, "y": {"aggregate": "count"}}})"));
    const auto canvases = nodesOf<CanvasNode>(drawn.view.node());
    // The plot is read from the first canvas, so a missing one has to end the test here.
    ASSERT_EQ(canvases.size(), 1u);
    const QRectF plot = canvases[0]->layout.frame;
    EXPECT_EQ(plot.height(), TimeChart::height);
    // The value labels stand at the leading edge of the tile's content, the plot fills the rest;
    // the compact log pads its tiles 9 points.
    EXPECT_GT(plot.left(), drawn.view.frame().left() + 9);
    // Only the right edge is exact: the left one depends on how wide the value labels are.
    EXPECT_DOUBLE_EQ(plot.right(), drawn.view.frame().right() - 9);
}

} // namespace
