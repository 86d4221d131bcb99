#include "board/data/MetricView.h"

#include "DataViewTestSupport.h"
#include "renderer/node/ShapeNode.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using vorn::testing::nodesOf;
using namespace Qt::StringLiterals;

namespace {

// Three entries: 7 hours and -40 steps of the team "a", 5.5 hours done, and one without hours.
std::shared_ptr<DefContext> log()
{
    return logContext(
        { { { u"title"_s, text("Mon") }, { u"hours"_s, JSONValue(7) }, { u"steps"_s, JSONValue(-40) },
              { u"team"_s, text("a") } },
            { { u"title"_s, text("Tue") }, { u"hours"_s, JSONValue(5.5) }, { u"status"_s, text("done") } },
            { { u"title"_s, text("Wed") } } },
        { { u"target"_s, JSONValue(10) }, { u"owner"_s, text("Ada") } });
}

struct Drawn
{
    QStringList texts;
    std::vector<double> bars;
};

// The texts of a metric node and the fill of its bar as a fraction of its track.
Drawn draw(const char *node, const std::shared_ptr<DefContext> &ctx = log())
{
    const View view = metricView(DefNodeView { parsed(node), nullptr, ctx });
    layOut(view);
    Drawn drawn { drawnTexts(view), {} };
    // A bar is a track capsule with the fill capsule laid over it, both as high as the bar.
    std::vector<ShapeNode *> shapes;
    for (ShapeNode *shape : nodesOf<ShapeNode>(view.node())) {
        if (shape->layout.frame.height() == ProgressBar::height)
            shapes.push_back(shape);
    }
    for (std::size_t i = 0; i + 1 < shapes.size(); i += 2)
        drawn.bars.push_back(shapes[i + 1]->layout.frame.width() / shapes[i]->layout.frame.width());
    return drawn;
}

#define MEAN_OF(filter)                                                                                      \
    R"({"type": "Metric", "query": {"transform": [)" filter                                                  \
    R"({"aggregate": [{"op": "mean", "field": "hours"}]}]}})"

TEST(MetricViewTest, DrawsTheNumberTheLabelAndTheGoal)
{
    struct Case
    {
        const char *name;
        const char *node;
        QStringList texts;
        std::vector<double> bars;
    };
    const Case cases[] = {
        { "no query draws nothing", R"({"type": "Metric"})", {}, {} },
        { "mean with its unit", MEAN_OF(""), { u"6.25 h"_s }, {} },
        { "empty mean", MEAN_OF(R"({"filter": {"field": "team", "equal": "z"}},)"), { u"—"_s }, {} },
        { "empty sum is zero in the field's unit",
            R"({"type": "Metric", "query": {"transform": [{"filter": {"field": "team", "equal": "z"}},
               {"aggregate": [{"op": "sum", "field": "hours"}]}]}})",
            { u"0 h"_s }, {} },
        { "count against a goal",
            R"({"type": "Metric", "goal": 4, "query": {"transform": [{"aggregate": [{"op": "count"}]}]}})",
            { u"3"_s, u"of 4"_s }, { 0.75 } },
        { "empty count against a goal is an empty bar",
            R"({"type": "Metric", "goal": 10, "query": {"transform": [{"filter": {"field": "team", "equal": "z"}},
               {"aggregate": [{"op": "count"}]}]}})",
            { u"0"_s, u"of 10"_s }, { 0 } },
        { "goal from a board value in its field's unit",
            R"({"type": "Metric", "goal": "{{board.target}}", "query": {"transform": [{"aggregate": [{"op": "sum", "field": "hours"}]}]}})",
            { u"12.5 h"_s, u"of 10 h"_s }, { 1 } },
        { "goal 0 draws no bar",
            R"({"type": "Metric", "goal": 0, "query": {"transform": [{"aggregate": [{"op": "count"}]}]}})",
            { u"3"_s }, {} },
        { "goal text with more than a tag draws no bar",
            R"({"type": "Metric", "goal": "{{board.target}} h", "query": {"transform": [{"aggregate": [{"op": "count"}]}]}})",
            { u"3"_s }, {} },
        { "negative value leaves the bar empty",
            R"({"type": "Metric", "goal": 5, "query": {"transform": [{"aggregate": [{"op": "min", "field": "steps"}]}]}})",
            { u"-40"_s, u"of 5"_s }, { 0 } },
        { "value tag, a space and a word draw the word",
            R"({"type": "Metric", "label": "{{value}} hours", "query": {"transform": [{"aggregate": [{"op": "count"}]}]}})",
            { u"3"_s, u"hours"_s }, {} },
        { "section on value around words",
            R"({"type": "Metric", "label": "{{#value}}so far{{/value}}", "query": {"transform": [{"filter": {"field": "team", "equal": "z"}},
               {"aggregate": [{"op": "mean", "field": "hours"}]}]}})",
            { u"—"_s, u"so far"_s }, {} },
        { "section on value without a value text",
            R"({"type": "Metric", "label": "{{#value}}so far{{/value}}"})", {}, {} },
        { "white space runs become one space, a single line break stays",
            "{\"type\": \"Metric\", \"label\": \"  by {{board.owner}} \\t and\\nfriends  \"}",
            { u"by Ada and\nfriends"_s }, {} },
        { "an unclosed tag draws no label", R"({"type": "Metric", "label": "by {{board.owner"})", {}, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn drawn = draw(c.node);
        EXPECT_EQ(drawn.texts, c.texts);
        ASSERT_EQ(drawn.bars.size(), c.bars.size());
        for (std::size_t i = 0; i < c.bars.size(); ++i)
            EXPECT_NEAR(drawn.bars[i], c.bars[i], 1e-9);
    }
}

} // namespace
