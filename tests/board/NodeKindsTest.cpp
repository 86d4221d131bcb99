/*
 * Checks the views that single node kinds of a board definition build: ratings, progress, images,
 * tags, dates, links, checklists, buttons, sections and labels. Most tests go through nodeView,
 * which renders a one-card deck from a shared definition and pairs a node's JSON with that card's
 * row and context. The node's function then turns this into a view, and the test reads back its
 * texts, its shapes or the fact that it is empty. Where a rule has its own function, such as the
 * star count or the tone, it is called directly.
 */
#include "BoardTestSupport.h"
#include "DrawnTexts.h"
#include "board/node/ContentNodes.h"
#include "board/node/LinkOpener.h"
#include "board/node/MediaNodes.h"
#include "board/node/NodeParts.h"
#include "engine/ColorNames.h"
#include "renderer/node/ShapeNode.h"
#include "renderer/node/VectorImageNode.h"

#include <gtest/gtest.h>
#include <limits>

namespace vorn {
namespace {

using test::parsed;
using testing::drawnTexts;

// A notes board with a choice field of toned options, an ingredient list, a mood to ask for
// and a goal on the board.
const char *definition = R"({
  "data": {
    "board": { "type": "object", "properties": { "goal": { "type": "number", "title": "Goal" } } },
    "notes": {
      "type": "object",
      "properties": {
        "status": { "type": "string", "title": "Status", "oneOf": [
          { "const": "done", "title": "Done", "x-tone": "green" },
          { "const": "open", "title": "Open" } ] },
        "pantry": { "type": "array", "title": "Pantry", "items": { "$ref": "vorn:ingredient" } },
        "best": { "type": "string", "title": "Best Time", "x-ask": true }
      }
    }
  }
})";

// A drawing of one card with these values (a JSON object literal), in Berlin's calendar.
DeckRenderContext cardContext(const char *values)
{
    // The card becomes row 0 with the id "card". The board's goal of 6 serves the progress cases,
    // and the time zone decides the day on a date badge.
    NativeDeck deck;
    deck.timeZone = QStringLiteral("Europe/Berlin");
    deck.definition = parsed(definition);
    deck.boardValues = *parsed(R"({"goal": 6})").object();
    deck.cards = std::vector<NativeDeck::Card> { { QStringLiteral("card"), 5, QStringLiteral("default"),
        *parsed(values).object() } };
    std::optional<DeckRenderContext> rendered = renderContext(deck, test::boardTime());
    EXPECT_TRUE(rendered.has_value());
    return *rendered;
}

// Without a row, the node is seen as one that stands outside of any record. The view shares
// ownership of the row and the context, so both stay valid after the local render context is gone.
DefNodeView nodeView(const char *node, const char *values = "{}", bool withRow = true)
{
    const DeckRenderContext rendered = cardContext(values);
    return DefNodeView { parsed(node), withRow ? rendered.rowAt(0) : nullptr, rendered.ctx };
}

// Looks at the root node alone: a container that merely has nothing in it does not count as
// drawing nothing.
bool drawsNothing(const View &view)
{
    return dynamic_cast<EmptyNode *>(view.node()) != nullptr;
}

TEST(RatingNode, RoundsHalvesAwayFromZeroAndKeepsToFiveStars)
{
    // A half goes up, so 2.5 gives 3 and not the even 2, and -0.5 ends at 0 after the limits of 0
    // and 5. The huge and infinite values must be limited before they become an int, which cannot
    // hold them; a value that is not a number counts as no stars.
    const struct
    {
        double value;
        int stars;
    } cases[] = {
        { 3.5, 4 },
        { 2.5, 3 },
        { 2.49, 2 },
        { -2, 0 },
        { -0.5, 0 },
        { 7, 5 },
        { 1e300, 5 },
        { -1e300, 0 },
        { std::numeric_limits<double>::infinity(), 5 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ratingStars(c.value), c.stars) << c.value;
}

TEST(RatingNode, DrawsFilledStarsThenEmptyOnes)
{
    // The value 3.5 rounds to four stars, so the fifth is the empty one. Both runs use the same
    // character, and the split into two texts is what tells them apart.
    const QStringList texts = drawnTexts(
        ratingNode(nodeView(R"({"type": "Rating", "value": "{{score}}"})", R"({"score": 3.5})")));
    EXPECT_EQ(texts, (QStringList { QStringLiteral("★★★★"), QStringLiteral("★") }));
}

TEST(ProgressNode, FractionByBoundsAndValue)
{
    // A total that is zero or negative falls back to 1, so 0.5 stays 0.5 and 3 is cut to 1. A
    // ProgressView ignores "in": 0.5 with [0, 10] is not 0.05. A Gauge needs exactly two bounds,
    // so the list of three is skipped and 2 / 4 gives 0.5. A lower bound that is no number counts
    // as 0: 5 / 20 = 0.25. Equal bounds give 1 from the bound upwards and 0 below it, without a
    // division by zero. Reversed bounds give (15 - 20) / (10 - 20) = 0.5.
    const struct
    {
        const char *node;
        const char *values;
        double fraction;
    } cases[] = {
        { R"({"type": "ProgressView", "value": "{{v}}", "total": 4})", R"({"v": 3})", 0.75 },
        { R"({"type": "ProgressView", "value": "{{v}}", "total": 0})", R"({"v": 0.5})", 0.5 },
        { R"({"type": "ProgressView", "value": "{{v}}", "total": 0})", R"({"v": 3})", 1 },
        { R"({"type": "ProgressView", "value": "{{v}}", "total": -5})", R"({"v": 3})", 1 },
        { R"({"type": "ProgressView", "value": "{{v}}", "total": "{{board.goal}}"})", R"({"v": 3})", 0.5 },
        { R"({"type": "ProgressView", "value": "{{v}}", "total": "{{t}}"})", R"({"v": 0.25, "t": 0})", 0.25 },
        { R"({"type": "ProgressView", "value": "{{v}}", "in": [0, 10]})", R"({"v": 0.5})", 0.5 },
        { R"({"type": "ProgressView", "value": "{{v}}"})", R"({"v": -3})", 0 },
        { R"({"type": "Gauge", "value": "{{v}}", "in": [10, 10]})", R"({"v": 12})", 1 },
        { R"({"type": "Gauge", "value": "{{v}}", "in": [10, 10]})", R"({"v": 10})", 1 },
        { R"({"type": "Gauge", "value": "{{v}}", "in": [10, 10]})", R"({"v": 9})", 0 },
        { R"({"type": "Gauge", "value": "{{v}}", "in": [0, 10, 20], "total": 4})", R"({"v": 2})", 0.5 },
        { R"({"type": "Gauge", "value": "{{v}}", "in": ["a", 20]})", R"({"v": 5})", 0.25 },
        { R"({"type": "Gauge", "value": "{{v}}", "in": [20, 10]})", R"({"v": 15})", 0.5 }, // not swapped
    };
    for (const auto &c : cases) {
        const DefNodeView view = nodeView(c.node, c.values);
        // The value is read from the row by the fixed name "v", not through the node's "value", so
        // each case must have a number under that name.
        const double value = view.ctx->value(QStringLiteral("v"), view.rowPointer())->number().value();
        EXPECT_DOUBLE_EQ(progressFraction(value, progressRange(view)), c.fraction)
            << c.node << " " << c.values;
    }
}

TEST(ProgressNode, AGaugeWritesItsBoundsAroundTheValue)
{
    // The order is label, lower bound, value, upper bound. The value is written as it is: 12 lies
    // beyond the bounds, which limit the fraction but not the text.
    const QStringList texts = drawnTexts(gaugeNode(nodeView(
        R"({"type": "Gauge", "value": "{{v}}", "in": [10, 10], "label": "Sleep"})", R"({"v": 12})")));
    EXPECT_EQ(texts,
        (QStringList {
            QStringLiteral("Sleep"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("10") }));
}

TEST(ImageNode, CountBadgeFromTwoAddressesAndNeverOnAFullAreaPicture)
{
    EXPECT_FALSE(imageCountBadge(0));
    EXPECT_FALSE(imageCountBadge(1));
    EXPECT_EQ(drawnTexts(*imageCountBadge(3)), QStringList { QStringLiteral("3") });

    const char *three
        = R"({"photos": ["https://a.example/1.png", "https://a.example/2.png", "https://a.example/3.png"]})";
    // Counts text nodes, which works because the picture itself draws no text.
    const auto badges = [](const View &view) { return testing::nodesOf<TextNode>(view.node()).size(); };
    EXPECT_EQ(badges(imageNode(nodeView(R"({"type": "Image", "source": "{{photos}}"})", three))), 1u);
    EXPECT_EQ(badges(imageNode(
                  nodeView(R"({"type": "Image", "source": "{{photos}}", "contentMode": "fit"})", three))),
        0u);
    EXPECT_EQ(badges(imageNode(nodeView(R"({"type": "Image", "source": "{{photos}}"})",
                  R"({"photos": ["https://a.example/1.png"]})"))),
        0u);
}

TEST(TagNode, ToneOfTheChoiceOptionFirstThenTheNodes)
{
    // The tone of the chosen option comes first: "done" is green although the node says red. The
    // option "open" has no tone and "elsewhere" is no option, so there the node's own tone
    // applies. The name is passed on as written, "tint" included, and a tone that is not a string
    // counts as none.
    const struct
    {
        const char *node;
        const char *values;
        std::optional<QString> tone;
    } cases[] = {
        { R"({"type": "Tag", "text": "{{status}}", "tone": "red"})", R"({"status": "done"})",
            QStringLiteral("green") },
        { R"({"type": "Tag", "text": "{{status}}", "tone": "red"})", R"({"status": "open"})",
            QStringLiteral("red") },
        { R"({"type": "Tag", "text": "{{status}}"})", R"({"status": "open"})", std::nullopt },
        { R"({"type": "Tag", "text": "{{status}}", "tone": "blue"})", R"({"status": "elsewhere"})",
            QStringLiteral("blue") },
        { R"({"type": "Tag", "text": "Hello", "tone": "tint"})", R"({})", QStringLiteral("tint") },
        { R"({"type": "Tag", "text": "Hello", "tone": 3})", R"({})", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(tagTone(nodeView(c.node, c.values)), c.tone) << c.node << " " << c.values;
}

TEST(TagNode, FillAndInkComeFromTheToneOrTheBoardAccent)
{
    // The one card is rendered once for all cases. Its status matters just for the tag whose text
    // is "{{status}}"; the tags with a fixed text do not see the option's tone.
    const DeckRenderContext rendered = cardContext(R"({"status": "done"})");
    const DefTheme &theme = rendered.ctx->def.theme;
    const ColorPair accent = rendered.ctx->def.accent, accentText = rendered.ctx->def.accentText;
    const ColorPair green = *ColorNames::named(QStringLiteral("green"), theme);
    const ColorPair greenText = *ColorNames::textNamed(QStringLiteral("green"), theme);
    // If green and the accent were the same colours, the cases below could not tell a named tone
    // from the fallback to the accent.
    ASSERT_NE(green, accent);
    ASSERT_NE(greenText, accentText);
    // A missing tone, "tint" and an unknown name all end at the accent. So does "Green", because
    // colour names are compared with their case.
    const struct
    {
        const char *node;
        ColorPair fill;
        ColorPair ink;
    } cases[] = {
        { R"({"type": "Tag", "text": "Hello"})", accent, accentText },
        { R"({"type": "Tag", "text": "Hello", "tone": "tint"})", accent, accentText },
        { R"({"type": "Tag", "text": "Hello", "tone": "green"})", green, greenText },
        { R"({"type": "Tag", "text": "{{status}}", "tone": "red"})", green, greenText }, // the option's tone
        { R"({"type": "Tag", "text": "Hello", "tone": "no such colour"})", accent, accentText },
        { R"({"type": "Tag", "text": "Hello", "tone": "Green"})", accent, accentText },
    };
    for (const auto &c : cases) {
        for (const Appearance scheme : { Appearance::Light, Appearance::Dark }) {
            // Built by hand because nodeView does not pass an appearance.
            const DefNodeView view { parsed(c.node), rendered.rowAt(0), rendered.ctx, scheme };
            const View tag = tagNode(view);
            layoutView(tag, { 300, 100 });
            // Picks the side of the pair that belongs to the appearance under test, so a tag that
            // used the light colours in the dark would fail.
            const auto shade = [scheme](const ColorPair &pair) {
                return AppearanceColor(colorFromHex(scheme == Appearance::Dark ? pair.dark : pair.light));
            };
            const auto capsules = testing::nodesOf<ShapeNode>(tag.node());
            const auto texts = testing::nodesOf<TextNode>(tag.node());
            ASSERT_EQ(capsules.size(), 1u) << c.node;
            ASSERT_EQ(texts.size(), 1u) << c.node;
            // The chip lays its colour under the text at 15 %.
            EXPECT_EQ(std::get<AppearanceColor>(capsules[0]->fill()), shade(c.fill).opacity(0.15))
                << c.node << int(scheme);
            EXPECT_EQ(texts[0]->environment().foreground, shade(c.ink)) << c.node << int(scheme);
        }
    }
}

TEST(DateBadgeNode, WritesTheMonthAndTheDayOfTheBoardsCalendarInTheAccent)
{
    // The deck's board calendar is Berlin's: half past eleven UTC is already the next day there.
    const struct
    {
        const char *values;
        const char *day;
    } cases[] = {
        { R"({"day": "2024-03-04"})", "4" },
        { R"({"day": "2024-03-09T23:30:00Z"})", "10" },
        { R"({"day": "2024-12-31T22:59:00Z"})", "31" },
    };
    for (const auto &c : cases) {
        const DefNodeView view = nodeView(R"({"type": "VornDateBadge", "value": "{{day}}"})", c.values);
        // The same date is read again to get the expected month name from the board's own format,
        // so the test does not depend on how that format writes months.
        const std::optional<QDateTime> date
            = view.ctx->dateValue(view.key(QStringLiteral("value")), view.rowPointer());
        ASSERT_TRUE(date) << c.values;
        const View badge = dateBadgeNode(view);
        const QStringList texts = drawnTexts(badge);
        EXPECT_EQ(texts,
            (QStringList { view.ctx->q.format.monthLabel(*date).toUpper(), QString::fromLatin1(c.day) }))
            << c.values;
        // The month is the first text of the badge. The light side of each colour pair is
        // expected, as nodeView leaves the appearance at its default.
        const auto month = testing::nodesOf<TextNode>(badge.node()).at(0);
        EXPECT_EQ(
            month->environment().foreground, AppearanceColor(colorFromHex(view.ctx->def.accentText.light)))
            << c.values;
        EXPECT_EQ(std::get<AppearanceColor>(testing::nodesOf<ShapeNode>(badge.node()).at(0)->fill()),
            AppearanceColor(colorFromHex(view.ctx->def.accent.light)).opacity(0.15))
            << c.values;
    }
    // A row without the value gives no badge at all, not an empty one.
    EXPECT_TRUE(
        drawsNothing(dateBadgeNode(nodeView(R"({"type": "VornDateBadge", "value": "{{day}}"})", "{}"))));
}

// Replaces the application's link opener during a test, so that a click records its address and
// does not start a browser or mail program.
class LinkNodeTest : public ::testing::Test
{
protected:
    LinkNodeTest()
    {
        setLinkOpener([this](const QUrl &url) { opened.append(url); });
    }
    // The installed function holds a pointer to this fixture, so it has to be taken out before the
    // fixture is gone.
    ~LinkNodeTest() override { setLinkOpener({}); }

    QList<QUrl> opened;
};

TEST_F(LinkNodeTest, OnlyWebAndMailAddressesAreDrawnAndOpened)
{
    const struct
    {
        const char *site;
        bool drawn;
    } cases[] = {
        { "https://example.com/a", true },
        { "HTTPS://EXAMPLE.COM/b", true },
        { "http://example.com", true },
        { "mailto:ada@example.com", true },
        { "ftp://example.com/file", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "just some words", false },
        { "", false },
    };
    for (const auto &c : cases) {
        opened.clear();
        // The address is put between the quotes without escaping, so a new case must not contain a
        // quote or a backslash. The bytes have a name because nodeView gets a bare pointer into
        // them.
        const QByteArray values = R"({"site": ")" + QByteArray(c.site) + R"("})";
        const View link = linkNode(
            nodeView(R"({"type": "Link", "destination": "{{site}}", "title": "Site"})", values.constData()));
        // A refused address must leave out the whole link, title included, rather than show one
        // that does nothing.
        EXPECT_EQ(!drawsNothing(link), c.drawn) << c.site;
        if (!c.drawn)
            continue;
        layoutView(link, QSizeF(400, 100));
        EXPECT_TRUE(clickView(link, link.frame().center())) << c.site;
        ASSERT_EQ(opened.size(), 1) << c.site;
        EXPECT_EQ(opened.first().toString().toLower(), QString::fromLatin1(c.site).toLower());
    }
}

// The scheme is checked in openLink as well as in the node, so a caller that never built a link
// view is held to the same rule: just the second address arrives.
TEST_F(LinkNodeTest, OpeningRefusesOtherSchemesWhoeverAsks)
{
    openLink(QUrl(QStringLiteral("file:///etc/passwd")));
    openLink(QUrl(QStringLiteral("https://example.com")));
    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://example.com")) });
}

TEST(LabeledContentNode, AMissingAskedValueBecomesAButtonOnARowOnly)
{
    // The field "best" is marked "x-ask" in the definition. When a row lacks it, the button's text
    // is made from the field's title in lower case, "Best Time" giving "Add your best time".
    // Without a row there is nothing to save an answer to, so the value stays an empty text.
    const char *node = R"({"type": "LabeledContent", "label": "Best", "value": "{{best}}"})";
    EXPECT_EQ(drawnTexts(labeledContentNode(nodeView(node))),
        (QStringList { QStringLiteral("Best"), QStringLiteral("Add your best time") }));
    EXPECT_EQ(drawnTexts(labeledContentNode(nodeView(node, "{}", false))),
        (QStringList { QStringLiteral("Best"), QString() }));
    EXPECT_EQ(drawnTexts(labeledContentNode(nodeView(node, R"({"best": "6:40"})"))),
        (QStringList { QStringLiteral("Best"), QStringLiteral("6:40") }));
}

TEST(ChecklistNode, OnlyABooleanDoneStrikesAnItemAndSectionsHead)
{
    const QStringList texts = drawnTexts(checklistNode(nodeView(R"({"type": "Checklist", "field": "todo"})",
        R"({"todo": ["milk", {"item": "eggs", "done": true}, {"item": "jam", "done": "yes"}, {"section": "Later", "item": "x"}, 4]})")));
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("milk"), QStringLiteral("eggs"), QStringLiteral("jam"),
            QStringLiteral("Later"), QString() }));
}

TEST(ChecklistNode, AnIngredientListTakesSectionsOnlyWithoutAnItem)
{
    // The definition makes "pantry" a list of ingredients, where an entry that has an item is an
    // ingredient even if it also names a section. "Top" is therefore no heading: its row draws a
    // bullet and then the ingredient's text, which together with "Dough" makes three texts.
    const QStringList texts = drawnTexts(checklistNode(nodeView(R"({"type": "Checklist", "field": "pantry"})",
        R"({"pantry": [{"section": "Dough"}, {"section": "Top", "item": "salt"}]})")));
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Dough"));
    EXPECT_EQ(texts[1], QStringLiteral("•"));
}

TEST(ButtonNode, AnActionOpensTheFormOrSetsFieldsOfTheRow)
{
    const DeckRenderContext rendered = cardContext("{}");
    // Works on a copy of the context, so the recording callbacks do not end up in the rendered
    // one.
    DefContext ctx = *rendered.ctx;
    QStringList calls;
    ctx.openForm = [&](const std::optional<QString> &kind) {
        calls.append(QStringLiteral("form ") + kind.value_or(QStringLiteral("-")));
    };
    ctx.setFields = [&](const DefRow &row, const JSONValue::Object &values) {
        calls.append(QStringLiteral("set ") + row.id + QLatin1Char(' ') + QString::number(values.size()));
    };
    const DefRow *row = rendered.rowAt(0).get();

    // Opening the form wins over "set", so the first action makes one call and sets nothing. A
    // kind that is not a string opens the form without a kind, recorded as "-". Setting needs a
    // row, and an unknown "open" does nothing, which leaves three calls from five actions.
    performAction(ctx, row, *parsed(R"({"open": "form", "kind": "Meal", "set": {"a": 1}})").object());
    performAction(ctx, row, *parsed(R"({"open": "form", "kind": 3})").object());
    performAction(ctx, nullptr, *parsed(R"({"set": {"a": 1}})").object());
    performAction(ctx, row, *parsed(R"({"set": {"a": 1, "b": 2}})").object());
    performAction(ctx, row, *parsed(R"({"open": "sheet"})").object());
    EXPECT_EQ(calls,
        (QStringList {
            QStringLiteral("form Meal"), QStringLiteral("form -"), QStringLiteral("set card 2") }));
}

TEST(SectionNode, HeaderAndFooterOnlyWhenNotEmpty)
{
    // A header of spaces is still drawn; a footer that resolves to nothing is not.
    const QStringList texts = drawnTexts(sectionNode(nodeView(
        R"({"type": "Section", "header": "  ", "footer": "{{none}}", "children": [{"type": "Text", "text": "body"}]})")));
    // The two texts are the header and the child's body; a footer drawn empty would have made a
    // third.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], QStringLiteral("body"));
}

TEST(LabelNode, TheKindIconTemplateIsTheOnlyExpandedIcon)
{
    // Records of two kinds, one with an icon: only the exact "{{kind.icon}}" reads it, and any
    // other text is an icon name as written, which draws its empty frame when no icon has it.
    auto ctx = std::make_shared<DefContext>(*cardContext("{}").ctx);
    // Replaces just the model in a copy of the context, as the shared definition has no kinds.
    // Each kind is known by the constant of its "kind" property, and "rest" has no icon on
    // purpose.
    ctx->def.model = DefModel::fromData(parsed(R"({"records": {"oneOf": [
        {"x-icon": "footprints", "properties": {"kind": {"const": "walk"}}},
        {"properties": {"kind": {"const": "rest"}}}]}})"));
    const auto record = [](const char *kind) {
        auto row = std::make_shared<DefRow>();
        row->id = QStringLiteral("r");
        row->kind = QString::fromLatin1(kind);
        return row;
    };
    // A template without an icon, because the kind has none or there is no row, leaves neither an
    // icon nor a frame. One leading space already turns the template into an ordinary name that no
    // icon has. A plain name is drawn whatever the row's kind is.
    const struct
    {
        const char *icon;
        std::shared_ptr<const DefRow> row;
        std::size_t icons;
        std::size_t emptyFrames;
    } cases[] = {
        { "{{kind.icon}}", record("walk"), 1, 0 },
        { "{{kind.icon}}", record("rest"), 0, 0 },
        { "{{kind.icon}}", nullptr, 0, 0 },
        { "footprints", record("rest"), 1, 0 },
        { "{{kind.title}}", record("walk"), 0, 1 },
        { " {{kind.icon}}", record("walk"), 0, 1 },
    };
    for (const auto &c : cases) {
        const JSONValue node(
            JSONValue::Object { { QStringLiteral("type"), JSONValue(QStringLiteral("Label")) },
                { QStringLiteral("title"), JSONValue(QStringLiteral("Walk")) },
                { QStringLiteral("icon"), JSONValue(QString::fromLatin1(c.icon)) } });
        const View label = labelNode(DefNodeView { node, c.row, ctx });
        EXPECT_EQ(drawnTexts(label), QStringList { QStringLiteral("Walk") }) << c.icon;
        // A found icon appears as a vector image and the placeholder of an unknown one as a shape,
        // so the two counts tell the outcomes apart.
        EXPECT_EQ(testing::nodesOf<VectorImageNode>(label.node()).size(), c.icons) << c.icon;
        EXPECT_EQ(testing::nodesOf<ShapeNode>(label.node()).size(), c.emptyFrames) << c.icon;
    }
}

} // namespace
} // namespace vorn
