/*
 * Checks what a Metric node draws: its number, goal, label and bar. Each table case is a node in
 * JSON that runs through metricView against the same three log entries, is laid out, and is then
 * reduced to the texts it drew and the filled fraction of its bar. The last test measures a text's
 * width instead, to tell which font was used.
 */
#include "board/data/MetricView.h"

#include "DataViewTestSupport.h"
#include "renderer/text/EngineLayout.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using vorn::testing::nodesOf;
using namespace Qt::StringLiterals;

namespace {

// Three entries: 7 hours and -40 steps of the team "a", 5.5 hours done, and one without hours.
std::shared_ptr<DefContext> log()
{
    // The entries fix the expected numbers: hours sum to 7 + 5.5 = 12.5, and their mean is 12.5 /
    // 2 = 6.25 because the entry without hours is left out, while a count still gives 3. No entry
    // belongs to team "z", so filtering by it gives the empty results.
    return logContext(
        { { { u"title"_s, text("Mon") }, { u"hours"_s, JSONValue(7) }, { u"steps"_s, JSONValue(-40) },
              { u"team"_s, text("a") } },
            { { u"title"_s, text("Tue") }, { u"hours"_s, JSONValue(5.5) }, { u"status"_s, text("done") } },
            { { u"title"_s, text("Wed") } } },
        { { u"target"_s, JSONValue(10) }, { u"owner"_s, text("Ada") } });
}

// A node without a bar has an empty list here, which is different from a bar with a fill of 0.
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
    return { drawnTexts(view), barFractions(view) };
}

// The filter goes in front of the aggregate step in the same JSON array, so it must be a string
// literal that ends with its own comma, or "" for no filter.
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
    // The bar is value / goal kept within 0 and 1: 3 of 4 fills 0.75, 12.5 of 10 fills 1 and -40
    // of 5 fills 0. A goal that is 0 or not a plain number or single tag drops both the bar and
    // the "of" text. An empty mean is a dash, but an empty sum or count is zero. The number is
    // drawn on its own, so a "{{value}}" tag is taken out of the label; a section on value stays
    // even for the dash and goes only when there is no query.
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
        // Stops the case here on a mismatch, because the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(drawn.bars.size(), c.bars.size());
        for (std::size_t i = 0; i < c.bars.size(); ++i)
            EXPECT_NEAR(drawn.bars[i], c.bars[i], 1e-9);
    }
}

TEST(MetricViewTest, ANumberDesignNamedWithACapitalFallsBackToTheBoldDefault)
{
    // The log's theme asks for "Serif" numbers; design names are compared exactly.
    const View view = metricView(DefNodeView {
        parsed(R"({"type": "Metric", "query": {"transform": [{"aggregate": [{"op": "count"}]}]}})"), nullptr,
        log() });
    layOut(view);
    const auto texts = nodesOf<TextNode>(view.node());
    ASSERT_EQ(texts.size(), 1u);
    // Measures the digit with the same font families and device as the layout, since the frame's
    // width is compared to a hundredth of a point.
    const auto advance = [](FontWeight weight) {
        return QFontMetricsF(toQFont(Font::system(26, weight), pinnedLook().fontFamilies), referenceDevice())
            .horizontalAdvance(u"3"_s);
    };
    EXPECT_NEAR(texts[0]->layout.frame.width(), advance(FontWeight::Bold), 0.01);
    // Without a difference between the two weights, the width check above could not tell bold from
    // regular.
    EXPECT_GT(advance(FontWeight::Bold), advance(FontWeight::Regular));
}

} // namespace
