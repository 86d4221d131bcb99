/*
 * Draws the list view from JSON definitions over made-up log entries and checks the result in the
 * laid-out node tree: the texts in drawing order, the card buttons and their frames, and the faded
 * parts. Most tests go through draw(), which parses, builds and lays out in one step, and then
 * read the tree with drawnTexts() or nodesOf(). Hooks for pinning and opening rows are set on the
 * context before drawing, because the view is built from it.
 */
#include "board/data/ListView.h"

#include "DataViewTestSupport.h"
#include "renderer/node/ButtonNode.h"
#include "renderer/node/OpacityNode.h"
#include "renderer/node/ShapeNode.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using vorn::testing::nodesOf;
using namespace Qt::StringLiterals;

namespace {

// One row's fields. The defaults let a test name just what it is about. Rows get ids by position,
// c0 for the first, which the pin and tap tests rely on.
JSONValue::Object entry(
    const char *title, const char *team = "a", const char *status = "open", double hours = 1)
{
    return { { u"title"_s, text(title) }, { u"team"_s, text(team) }, { u"status"_s, text(status) },
        { u"hours"_s, JSONValue(hours) } };
}

View draw(const char *node, const std::shared_ptr<DefContext> &ctx)
{
    // Laid out at once, since frames and click positions mean nothing before that.
    const View view = listView(DefNodeView { parsed(node), nullptr, ctx });
    layOut(view);
    return view;
}

TEST(ListViewTest, DrawsTheFirstTwoHundredRowsInQueryOrder)
{
    std::vector<JSONValue::Object> entries;
    // The title is the row's number, so the texts show both the order and where the list stops: 0
    // to 199 out of 250.
    for (int i = 0; i < 250; ++i)
        entries.push_back(entry(QByteArray::number(i).constData()));
    const View view = draw(R"({"type": "List"})", logContext(entries));
    QStringList expected;
    for (int i = 0; i < 200; ++i)
        expected << QString::number(i);
    EXPECT_EQ(drawnTexts(view), expected);
    EXPECT_EQ(nodesOf<ButtonNode>(view.node()).size(), 200u);
}

TEST(ListViewTest, WithoutRowsShowsTheEmptyState)
{
    const auto ctx = logContext({});
    // An empty title that resolves to nothing falls back to the default text. In a list of
    // candidates the first that resolves is taken, so the missing one is skipped.
    const std::pair<const char *, QString> cases[] = {
        { R"({"type": "List"})", u"No entrys yet"_s },
        { R"({"type": "List", "empty": "{{board.missing}}"})", u"No entrys yet"_s },
        // A single space is a title of its own, drawn as a blank line.
        { R"({"type": "List", "empty": " "})", u""_s },
        { R"({"type": "List", "empty": ["{{board.missing}}", "Nothing logged"]})", u"Nothing logged"_s },
    };
    for (const auto &[node, title] : cases) {
        SCOPED_TRACE(node);
        EXPECT_EQ(drawnTexts(draw(node, ctx)), QStringList { title });
    }
}

TEST(ListViewTest, PinnedRowsLeadAndDoneRowsFadeToTheEnd)
{
    auto ctx = logContext({ entry("A", "a", "done"), entry("B"), entry("C"), entry("D", "a", "done") });
    // Pins B and D, the second and fourth rows. Pinning outranks being done: D stays ahead of the
    // unpinned C, but behind B, as done rows go last within their own group.
    ctx->isPinned = [](const DefRow &row) { return row.id == u"c1"_s || row.id == u"c3"_s; };
    const View view = draw(R"({"type": "List"})", ctx);
    EXPECT_EQ(drawnTexts(view), (QStringList { u"B"_s, u"D"_s, u"C"_s, u"A"_s }));
    QStringList faded;
    // The node belongs to `view`. The empty deleter lets a View wrap it for drawnTexts() without
    // deleting it a second time.
    for (OpacityNode *opacity : nodesOf<OpacityNode>(view.node()))
        faded << drawnTexts(View(std::shared_ptr<Node>(opacity, [](Node *) {})));
    EXPECT_EQ(faded, (QStringList { u"D"_s, u"A"_s }));
}

TEST(ListViewTest, OnlySectionsByDayHideTheCardsDateBadges)
{
    JSONValue::Object a = entry("A"), b = entry("B");
    a[u"day"_s] = text("2024-03-04");
    b[u"day"_s] = text("2024-03-05");
    auto ctx = logContext({ a, b });
    // Whatever the list's own context says, its cards are in day sections only by "yearmonthdate".
    ctx->daySection = true;
    // `sectionBy` brings its own trailing comma, so the empty string leaves valid JSON with no
    // sections.
    const auto withDay = [&](const char *sectionBy) {
        return QStringLiteral(R"({"type": "List", %1 "row": {"type": "HStack", "children": [
            {"type": "VornDateBadge", "value": "{{day}}"}, {"type": "Text", "text": "{{title}}"}]}})")
            .arg(QString::fromLatin1(sectionBy));
    };
    // The unit alone decides, even without a field, and its case matters: "YearMonthDate" keeps
    // the badges.
    const struct
    {
        const char *sectionBy;
        qsizetype badges;
    } cases[] = {
        { R"("sectionBy": {"field": "day", "timeUnit": "yearmonthdate"},)", 0 },
        { R"("sectionBy": {"timeUnit": "yearmonthdate"},)", 0 },
        { R"("sectionBy": {"field": "day", "timeUnit": "yearmonth"},)", 2 },
        { R"("sectionBy": {"field": "day", "timeUnit": "YearMonthDate"},)", 2 },
        { R"("sectionBy": "day",)", 2 },
        { "", 2 },
    };
    for (const auto &c : cases) {
        const QByteArray node = withDay(c.sectionBy).toUtf8();
        const QStringList texts = drawnTexts(draw(node.constData(), ctx));
        // Both days are in March, so each badge drawn adds one "MAR": two when badges show, none
        // when they are hidden.
        EXPECT_EQ(texts.count(u"MAR"_s), c.badges) << c.sectionBy;
        EXPECT_TRUE(texts.contains(u"A"_s) && texts.contains(u"B"_s)) << c.sectionBy;
    }
}

TEST(ListViewTest, SectionsCarryTheirTotals)
{
    // Team a has 2 open hours and 3 done, team b 1.5 open. Filtering on open therefore leaves sums
    // of 2 and 1.5, while counting gives 2 rows and 1.
    const auto ctx = logContext(
        { entry("A", "a", "open", 2), entry("B", "b", "open", 1.5), entry("C", "a", "done", 3) });
    struct Case
    {
        const char *node;
        QStringList texts;
    };
    // The spaces around a label are trimmed, and a filter that is no condition, such as 3, leaves
    // the count usable. Without sections the rows keep their query order and no headers appear.
    const Case cases[] = {
        { R"({"type": "List", "sectionBy": "team", "sectionTotal": {"transform": [{"aggregate": [{"op": "count"}]}]}})",
            { u"a"_s, u"2"_s, u"A"_s, u"C"_s, u"b"_s, u"1"_s, u"B"_s } },
        { R"({"type": "List", "sectionBy": "team", "sectionTotalLabel": "  {{value}} logged ",
              "sectionTotal": {"transform": [{"filter": {"field": "status", "equal": "open"}},
                                             {"aggregate": [{"op": "sum", "field": "hours"}]}]}})",
            { u"a"_s, u"2 h logged"_s, u"A"_s, u"C"_s, u"b"_s, u"1.5 h logged"_s, u"B"_s } },
        { R"({"type": "List", "sectionBy": "team", "sectionTotalLabel": "{{#value}}total{{/value}}",
              "sectionTotal": {"transform": [{"filter": 3}, {"aggregate": [{"op": "count"}]}]}})",
            { u"a"_s, u"total"_s, u"A"_s, u"C"_s, u"b"_s, u"total"_s, u"B"_s } },
        { R"({"type": "List", "row": {"type": "Text", "text": "{{team}}!"}})",
            { u"a!"_s, u"b!"_s, u"a!"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(drawnTexts(draw(c.node, ctx)), c.texts);
    }
}

TEST(ListViewTest, CompactCardsArePaddedTenPointsAboveAndTwelveBeside)
{
    const View view = draw(R"({"type": "List"})", logContext({ entry("A") }));
    const auto buttons = nodesOf<ButtonNode>(view.node());
    const auto texts = nodesOf<TextNode>(view.node());
    // Checked before indexing: with one card and one text, the two frames compared below belong
    // together.
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0]->layout.frame.top() - buttons[0]->layout.frame.top(), 10);
    EXPECT_DOUBLE_EQ(texts[0]->layout.frame.left() - buttons[0]->layout.frame.left(), 12);
    // The card spans the width offered.
    EXPECT_DOUBLE_EQ(buttons[0]->layout.frame.width(), 400);
}

TEST(ListViewTest, ATapOnACardOpensItsRow)
{
    auto ctx = logContext({ entry("A"), entry("B") });
    QStringList opened;
    ctx->openRow = [&](const DefRow &row) { opened << row.id; };
    const View view = draw(R"({"type": "List"})", ctx);
    const auto buttons = nodesOf<ButtonNode>(view.node());
    ASSERT_EQ(buttons.size(), 2u);
    // Two points inside the second card's bottom right corner, which lies in the padding and not
    // on the text, so the whole card has to respond.
    EXPECT_TRUE(clickView(view, buttons[1]->layout.frame.bottomRight() - QPointF(2, 2)));
    EXPECT_EQ(opened, QStringList { u"c1"_s });
}

} // namespace
