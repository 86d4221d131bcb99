#include "board/data/TableView.h"

#include "DataViewTestSupport.h"
#include "renderer/text/TextMetrics.h"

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

TEST(TableViewTest, ATapOnACellOpensItsRow)
{
    auto ctx = logContext({ entry("Mon", 7.5, 5400), entry("Tue", 10, 300) });
    QStringList opened;
    ctx->openRow = [&](const DefRow &row) { opened << row.id; };
    const View view = draw(columns, ctx);
    const auto texts = nodesOf<TextNode>(view.node());
    // The time of the second row.
    EXPECT_TRUE(clickView(view, texts[10]->layout.frame.center()));
    EXPECT_EQ(opened, QStringList { u"c1"_s });
}

// Numeric columns ask for digits of equal width, which Qt cannot switch on by font feature; they
// rely on the face's own digits sharing one advance, as DejaVu Sans's and most UI faces' do.
TEST(TableViewTest, TheDigitsOfTheTableFaceShareOneAdvance)
{
    const QFontMetricsF metrics(
        toQFont(Font::system(14).monospacedDigit(), pinnedLook().fontFamilies), referenceDevice());
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QChar(digit)), metrics.horizontalAdvance(u'0'));
}

} // namespace
