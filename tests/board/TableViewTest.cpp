#include "board/data/TableView.h"

#include "DataViewTestSupport.h"
#include "renderer/node/SpacerNode.h"
#include "renderer/text/EngineLayout.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using vorn::testing::nodesOf;
using namespace Qt::StringLiterals;

namespace {

JSONValue::Object entry(const char *title, double hours, int seconds)
{
    return { { u"title"_s, text(title) }, { u"hours"_s, JSONValue(hours) },
        { u"spent"_s, JSONValue(seconds) } };
}

const char *const columns = R"({"type": "Table", "columns": [
    {"title": "Entry", "value": "{{title}}"},
    {"title": 3, "value": "{{title}}"},
    {"title": "Hours", "value": "{{hours}}"},
    {"title": "Time", "value": "{{spent}}"},
    {"title": "Note", "value": "{{hours}} in all"}]})";

View draw(const char *node, const std::shared_ptr<DefContext> &ctx, double width = 400)
{
    const View view = tableView(DefNodeView { parsed(node), nullptr, ctx });
    layOut(view, width);
    return view;
}

TEST(TableViewTest, DrawsAHeaderAndOneRowPerRow)
{
    const View view = draw(columns, logContext({ entry("Mon", 7.5, 5400), entry("Tue", 10, 300) }));
    EXPECT_EQ(drawnTexts(view),
        (QStringList { u"Entry"_s, u"Hours"_s, u"Time"_s, u"Note"_s, u"Mon"_s, u"7.5 h"_s, u"1 h 30 min"_s,
            u"7.5 h in all"_s, u"Tue"_s, u"10 h"_s, u"5 min"_s, u"10 h in all"_s }));
}

TEST(TableViewTest, NumberAndDurationColumnsAlignTrailing)
{
    const View view = draw(columns, logContext({ entry("Monday", 7.5, 5400), entry("Tue", 10, 300) }));
    const auto texts = nodesOf<TextNode>(view.node());
    ASSERT_EQ(texts.size(), 12u);
    const auto right = [&](int i) { return texts[std::size_t(i)]->layout.frame.right(); };
    const auto left = [&](int i) { return texts[std::size_t(i)]->layout.frame.left(); };
    // Columns: 0 entry, 1 hours, 2 time, 3 note; rows of four from the header on.
    for (int column : { 1, 2 }) {
        EXPECT_DOUBLE_EQ(right(4 + column), right(column)) << column;
        EXPECT_DOUBLE_EQ(right(8 + column), right(column)) << column;
    }
    for (int column : { 0, 3 }) {
        EXPECT_DOUBLE_EQ(left(4 + column), left(column)) << column;
        EXPECT_DOUBLE_EQ(left(8 + column), left(column)) << column;
    }
    // Table text sits 12 points inside the card.
    EXPECT_DOUBLE_EQ(left(0) - view.frame().left(), 12);
}

TEST(TableViewTest, WithoutRowsShowsTheHeaderADividerAndNoneYet)
{
    const View view = draw(columns, logContext({}));
    EXPECT_EQ(
        drawnTexts(view), (QStringList { u"Entry"_s, u"Hours"_s, u"Time"_s, u"Note"_s, u"None yet"_s }));
}

TEST(TableViewTest, DrawsEveryRowAndCutsCellsAfterTwoLines)
{
    std::vector<JSONValue::Object> entries(500, entry("Mon", 1, 1));
    entries[0][u"title"_s] = text("a title that is far too long for one narrow column of a table");
    const View view = draw(R"({"type": "Table", "columns": [{"title": "Entry", "value": "{{title}}"}]})",
        logContext(entries), 120);
    const auto texts = nodesOf<TextNode>(view.node());
    ASSERT_EQ(texts.size(), 501u);
    const auto shaped = texts[1]->shapedInFrame();
    EXPECT_EQ(shaped->lineCount(), 2);
    EXPECT_TRUE(shaped->isTruncated());
}

TEST(TableViewTest, ATapAnywhereOnAPaddedRowOpensThatRow)
{
    auto ctx = logContext({ entry("Mon", 7.5, 5400),
        entry("a title long enough to wrap onto a second line of its column", 10, 300) });
    QStringList opened;
    ctx->openRow = [&](const DefRow &row) { opened << row.id; };
    const View view = draw(R"({"type": "Table", "columns": [
        {"title": "Entry", "value": "{{title}}"}, {"title": "Hours", "value": "{{hours}}"}]})",
        ctx, 240);
    const auto texts = nodesOf<TextNode>(view.node());
    ASSERT_EQ(texts.size(), 6u);
    const QRectF mon = texts[2]->layout.frame, monHours = texts[3]->layout.frame;
    const QRectF tall = texts[4]->layout.frame, tallHours = texts[5]->layout.frame;
    ASSERT_GT(tall.height(), tallHours.height());
    // The hours column is aligned trailing: its widest text starts where the column does.
    const double hoursLeft = std::min({ texts[1]->layout.frame.left(), monHours.left(), tallHours.left() });
    // The header row opens nothing, so every point below must be inside a data row to open one.
    const struct
    {
        const char *where;
        QPointF point;
        const char *opens;
    } taps[] = {
        { "the cell itself", tallHours.center(), "c1" },
        { "the gap between the columns", QPointF(hoursLeft - 6, mon.center().y()), "c0" },
        { "the blank part of a short cell", QPointF(mon.right() + 2, mon.center().y()), "c0" },
        { "under a one-line cell beside a two-line one", QPointF(tallHours.center().x(), tall.bottom() - 2),
            "c1" },
        { "the row's top padding", QPointF(mon.left() + 1, mon.top() - 4), "c0" },
        { "the row's bottom padding", QPointF(tall.left() + 1, tall.bottom() + 4), "c1" },
    };
    for (const auto &tap : taps) {
        opened.clear();
        EXPECT_TRUE(clickView(view, tap.point)) << tap.where;
        EXPECT_EQ(opened, QStringList { QString::fromLatin1(tap.opens) }) << tap.where;
    }
    opened.clear();
    EXPECT_FALSE(clickView(view, texts[0]->layout.frame.center()));
    EXPECT_TRUE(opened.isEmpty());
}

TEST(TableViewTest, WithoutColumnsEachRowIsADividerAndAnEmptyRowToTap)
{
    auto ctx = logContext({ entry("Mon", 7.5, 5400), entry("Tue", 10, 300) });
    QStringList opened;
    ctx->openRow = [&](const DefRow &row) { opened << row.id; };
    for (const char *node : { R"({"type": "Table"})", R"({"type": "Table", "columns": []})" }) {
        opened.clear();
        const View view = draw(node, ctx);
        EXPECT_TRUE(drawnTexts(view).isEmpty()) << node;
        const auto dividers = nodesOf<DividerNode>(view.node());
        ASSERT_EQ(dividers.size(), 2u) << node;
        // The dividers cross the card inside its 12-point padding.
        EXPECT_DOUBLE_EQ(dividers[0]->layout.frame.width(), 400 - 24) << node;
        // Each empty row is 12 points high under its divider: the empty header above the first
        // divider is 14 (8 and 6 points of padding).
        const QRectF first = dividers[0]->layout.frame, second = dividers[1]->layout.frame;
        EXPECT_DOUBLE_EQ(first.top() - view.frame().top(), 4 + 14) << node;
        EXPECT_DOUBLE_EQ(second.top() - first.bottom(), 12) << node;
        EXPECT_TRUE(clickView(view, QPointF(first.center().x(), first.bottom() + 6))) << node;
        EXPECT_TRUE(clickView(view, QPointF(second.left() + 1, second.bottom() + 6))) << node;
        EXPECT_EQ(opened, (QStringList { u"c0"_s, u"c1"_s })) << node;
    }
}

// Numeric columns ask for digits of one width (tabular figures), so that their numbers line up;
// the header and the other columns do not. Qt 6.4 cannot switch them on by font feature, so the
// request rests on the table face's own digits sharing one advance, as DejaVu Sans's and most UI
// faces' do.
TEST(TableViewTest, NumericColumnsAskForDigitsOfOneWidth)
{
    const View view = draw(columns, logContext({ entry("Mon", 7.5, 5400) }));
    const auto texts = nodesOf<TextNode>(view.node());
    ASSERT_EQ(texts.size(), 8u);
    // Columns: entry, hours, time, note; the header row first.
    const bool tabular[] = { false, false, false, false, false, true, true, false };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Environment &environment = texts[i]->environment();
        EXPECT_EQ(environment.font.hasMonospacedDigits(), tabular[i]) << i;
        if (!tabular[i])
            continue;
        const QFontMetricsF metrics(toQFont(environment.font, environment.fontFamilies), referenceDevice());
        for (char16_t digit = u'1'; digit <= u'9'; ++digit)
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QChar(digit)), metrics.horizontalAdvance(u'0')) << i;
    }
}

} // namespace
