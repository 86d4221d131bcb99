/*
 * Checks how a node tree is judged blank, turned into views and laid out. `isBlank` decides from a
 * node and an optional card row whether there is anything to show, and containers leave blank
 * children out before they place spacing, dividers or cells. The tests follow that path from both
 * ends: some ask the context directly, others build a view with `boardNodeView`, lay it out and
 * read texts, shapes, dividers or pixels. Nodes that pass the blank test and still draw nothing
 * are covered separately, because their containers stay.
 */
#include "BoardTestSupport.h"
#include "ViewTreeSupport.h"
#include "engine/DefChart.h"
#include "renderer/node/ShapeNode.h"
#include "renderer/node/SpacerNode.h"
#include "renderer/node/TextNode.h"
#include "renderer/text/ShapedText.h"

using namespace vorn;
using namespace Qt::StringLiterals;
using namespace vorn::test;
using vorn::testing::nodesOf;

namespace {

// Without a card the node is judged against no row at all, which differs from a row whose fields
// are empty. A fresh fixture context is built for each call, so cases cannot influence one
// another.
bool blank(const char *node, std::optional<std::size_t> card = 0)
{
    const DeckRenderContext rendered = boardContext();
    return rendered.ctx->isBlank(parsed(node), card ? rendered.rowAt(*card).get() : nullptr);
}

// The lines of every text a node draws, laid out in 600 × 400 points.
QStringList drawnTexts(const View &view)
{
    // The layout has to come first, because the lines are shaped for the frame each text was
    // given. A text that wraps adds one entry for each of its lines.
    layoutView(view, QSizeF(600, 400));
    QStringList texts;
    for (TextNode *text : nodesOf<TextNode>(view.node())) {
        const auto shaped = text->shapedInFrame();
        for (int line = 0; line < shaped->lineCount(); ++line)
            texts.append(shaped->lineText(line));
    }
    return texts;
}

QStringList drawnTexts(const char *node, std::optional<std::size_t> card = 0)
{
    return drawnTexts(boardNodeView(parsed(node), card).body());
}

TEST(DefNodeBlankTest, DecidesByTypeAndRow)
{
    // Anything that is not an object with a known type name as a string is blank. Spaces and tabs
    // around a text do not count, but a newline does. A joined text is split at the NUL characters
    // and needs one filled part to show. A link with a literal address is blank, whereas one
    // filled from the card's photo is not.
    const struct
    {
        const char *node;
        // The same node can change with the row: "{{title}}" shows on card 0 and is blank on card
        // 2. The mood value still shows on card 2, but not without a row.
        std::optional<std::size_t> card;
        // A container is blank when its children are, and a spacer cannot rescue a blank sibling,
        // though a divider can. A stack holding just a spacer is drawn. In "if", a leading "^"
        // inverts the test, the field "zero" counts as filled, and a condition that is not a
        // string is ignored.
        bool blank;
    } cases[] = {
        { R"([1])", 0, true },
        { R"({})", 0, true },
        { R"({"type": "Paragraph", "text": "x"})", 0, true },
        { R"({"type": 3})", 0, true },
        { R"({"type": "Text", "text": "{{title}}"})", 0, false },
        { R"({"type": "Text", "text": "{{title}}"})", 2, true },
        { R"({"type": "Text", "text": " \t{{empty}}"})", 0, true },
        { R"({"type": "Text", "text": "\n"})", 0, false },
        { R"({"type": "Text", "text": "{{hours}}\u0000{{absent}}", "x-join": true})", 0, false },
        { R"({"type": "Text", "text": "{{absent}}\u0000{{gone}}", "x-join": true})", 0, true },
        { R"({"type": "Label", "title": "{{absent}}"})", 0, true },
        { R"({"type": "Image", "source": "{{photo}}"})", 0, false },
        { R"({"type": "Image", "source": "{{photo}}"})", 1, true },
        { R"({"type": "LabeledContent", "value": "{{mood}}"})", 0, false },
        { R"({"type": "LabeledContent", "value": "{{mood}}"})", 2, false },
        { R"({"type": "LabeledContent", "value": "{{absent}}"})", 2, true },
        { R"({"type": "LabeledContent", "value": "{{mood}}"})", std::nullopt, true },
        { R"({"type": "Rating", "value": "{{hours}}"})", 0, false },
        { R"({"type": "Gauge", "value": "{{title}}"})", 0, true },
        { R"({"type": "ProgressView"})", 0, true },
        { R"({"type": "Link", "destination": "{{photo}}"})", 0, false },
        { R"({"type": "Link", "destination": "https://vorn.example"})", 0, true },
        { R"({"type": "Tag", "text": "{{status}}"})", 0, false },
        { R"({"type": "Tag", "text": "{{status}}"})", 1, true },
        { R"({"type": "Checklist", "field": "tags"})", 0, false },
        { R"({"type": "Checklist", "field": "none"})", 0, true },
        { R"({"type": "Checklist", "field": "tags"})", std::nullopt, true },
        { R"({"type": "Body"})", 0, true },
        { R"({"type": "VornDateBadge", "value": "{{day}}"})", 0, false },
        { R"({"type": "VornTime"})", 0, true },
        { R"({"type": "VornTime", "value": "{{day}}"})", 0, false },
        { R"({"type": "Spacer"})", std::nullopt, false },
        { R"({"type": "Table"})", std::nullopt, false },
        { R"({"type": "Button"})", std::nullopt, false },
        { R"({"type": "VStack"})", 0, true },
        { R"({"type": "VStack", "children": [{"type": "Spacer"}]})", 0, false },
        { R"({"type": "HStack", "children": [{"type": "Spacer"}, {"type": "Text", "text": "{{empty}}"}]})", 0,
            true },
        { R"({"type": "HStack", "children": [{"type": "Spacer"}, {"type": "Divider"}]})", 0, false },
        { R"({"type": "Section", "header": "x", "children": [{"type": "Text"}]})", 0, true },
        { R"({"type": "Text", "text": "x", "if": "zero"})", 0, false },
        { R"({"type": "Text", "text": "x", "if": "empty"})", 0, true },
        { R"({"type": "Text", "text": "x", "if": "^empty"})", 0, false },
        { R"({"type": "Text", "text": "x", "if": "^tags"})", 0, true },
        { R"({"type": "Text", "text": "x", "if": "^none"})", 0, false },
        { R"({"type": "Text", "text": "x", "if": true})", 0, false },
        { R"({"type": "Text", "text": "x", "if": "board.goal"})", std::nullopt, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(blank(c.node, c.card), c.blank) << c.node;
}

TEST(DefNodeBlankTest, ADateBadgeIsBlankInDaySections)
{
    DeckRenderContext rendered = boardContext();
    // The flag is set on a copy, which leaves the context held by `rendered` unchanged. The same
    // badge on the same card is not blank without the flag, so the flag alone makes the
    // difference.
    auto ctx = std::make_shared<DefContext>(*rendered.ctx);
    ctx->daySection = true;
    EXPECT_TRUE(
        ctx->isBlank(parsed(R"({"type": "VornDateBadge", "value": "{{day}}"})"), rendered.rowAt(0).get()));
}

TEST(DefNodeView, AStackOfBlankChildrenDrawsNothingNotEvenItsPaddingOrBackground)
{
    const View view = boardNodeView(parsed(R"({"type": "VStack", "padding": 20, "background": "brand",
        "children": [{"type": "Text", "text": "{{absent}}"}, {"type": "Image", "source": "{{absent}}"}]})"))
                          .body();
    const QImage image = renderImage(view, QSizeF(100, 100));
    // Sampling every tenth pixel is enough, since a drawn background with 20 points of padding
    // would span several samples.
    for (int y = 0; y < image.height(); y += 10) {
        for (int x = 0; x < image.width(); x += 10)
            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
    }
}

// Nodes that are not blank but whose builders draw nothing: charts whose description does not
// read, and links whose address is a text the player does not open.
TEST(DefNodeView, ANodeThatDrawsNothingTakesNoRoomYetKeepsItsContainersDrawn)
{
    NativeDeck deck = boardDeck();
    // The card is changed before the context is built from the deck, so the links below can
    // resolve both fields.
    JSONValue::Object &values = (*deck.cards)[0].values;
    values.insert_or_assign(u"ftp"_s, JSONValue(u"ftp://files.example/notes.txt"_s));
    values.insert_or_assign(u"file"_s, JSONValue(u"file:///etc/passwd"_s));
    const DeckRenderContext rendered = boardContext(deck);
    const auto view = [&](const QString &tree) {
        return boardNodeView(parsed(tree.toUtf8().constData()), 0, Appearance::Light, rendered).body();
    };
    // Callers read frames from the returned copy, which relies on copies of a view sharing the
    // node that was laid out.
    const auto laidOut = [](const View &drawn) {
        layoutView(drawn, QSizeF(600, 400));
        return drawn;
    };
    const auto shapes = [](const View &drawn) { return nodesOf<ShapeNode>(drawn.node()).size(); };
    const auto dividers = [](const View &drawn) { return nodesOf<DividerNode>(drawn.node()).size(); };
    // The templates are filled with `arg`. Its form with several arguments replaces all markers in
    // one pass, so a percent sign inside inserted JSON is not taken for another marker.
    const QString text = u"{\"type\": \"Text\", \"text\": \"%1\"}"_s;
    const QString labeled
        = u"{\"type\": \"LabeledContent\", \"label\": \"Hours\", \"value\": \"{{hours}}\"}"_s;

    // The first chart has a number where its description belongs and the second has no
    // description. The links resolve to an ftp address, a file address and a text that the player
    // does not open.
    const QString cases[] = {
        uR"("type": "Chart", "%1": 3, "title": "Hours")"_s.arg(chartDescriptionKey),
        uR"("type": "Chart", "title": "Hours")"_s,
        uR"("type": "Link", "title": "Notes", "destination": "{{ftp}}")"_s,
        uR"("type": "Link", "title": "Notes", "destination": "{{file}}")"_s,
        uR"("type": "Link", "title": "Notes", "destination": "{{mood}}")"_s,
    };
    for (const QString &members : cases) {
        const QString node = u"{%1, \"padding\": 10, \"background\": \"brand\"}"_s.arg(members);
        SCOPED_TRACE(node.toStdString());
        // This is the premise of the checks below: the node passes the blank test, so it reaches
        // its builder and its container counts it as a child.
        EXPECT_FALSE(rendered.ctx->isBlank(parsed(node.toUtf8().constData()), rendered.rowAt(0).get()));

        // Alone: no room, and none of its own padding or background.
        const View alone = laidOut(view(node));
        EXPECT_TRUE(alone.frame().isEmpty());
        EXPECT_EQ(shapes(alone), 0u);

        // Between two texts of a stack spaced 20 points: no spacing of its own.
        const View stack
            = laidOut(view(u"{\"type\": \"VStack\", \"spacing\": 20, \"children\": [%1, %2, %3]}"_s.arg(
                text.arg(u"above"_s), node, text.arg(u"below"_s))));
        EXPECT_EQ(drawnTexts(stack), (QStringList { u"above"_s, u"below"_s }));
        const auto texts = nodesOf<TextNode>(stack.node());
        // A child of no height that still held a place in the stack would leave two gaps, 40
        // points, between the texts.
        EXPECT_DOUBLE_EQ(texts[1]->layout.frame.top() - texts[0]->layout.frame.bottom(), 20);
        EXPECT_EQ(shapes(stack), 0u);

        // A section of it alone keeps its header and footer; beside a text, the text stands where
        // it stands alone.
        const View section = laidOut(view(
            u"{\"type\": \"Section\", \"header\": \"Sleep\", \"footer\": \"Rested\", \"children\": [%1]}"_s
                .arg(node)));
        EXPECT_EQ(drawnTexts(section), (QStringList { u"Sleep"_s, u"Rested"_s }));
        EXPECT_EQ(shapes(section), 0u);
        const QString sectionOf = u"{\"type\": \"Section\", \"header\": \"Sleep\", \"children\": [%1]}"_s;
        const View beside = laidOut(view(sectionOf.arg(node + u", "_s + text.arg(u"below"_s))));
        const View without = laidOut(view(sectionOf.arg(text.arg(u"below"_s))));
        // Comparing with a section that lacks the node shows that it shifts nothing, without
        // fixing the section's own measures here.
        EXPECT_EQ(nodesOf<TextNode>(beside.node()).back()->layout.frame,
            nodesOf<TextNode>(without.node()).back()->layout.frame);

        // A group box keeps its tile and title; a labelled content before it keeps its divider.
        const View group = laidOut(
            view(u"{\"type\": \"GroupBox\", \"label\": \"Sleep\", \"children\": [%1]}"_s.arg(node)));
        EXPECT_EQ(drawnTexts(group), QStringList { u"Sleep"_s });
        EXPECT_GT(shapes(group), 0u);
        // Dividers follow the blank test and not what is finally drawn, so this one stays. A blank
        // neighbour in the same place would remove it, as the divider table in the next test
        // shows.
        EXPECT_EQ(
            dividers(laidOut(view(u"{\"type\": \"VStack\", \"children\": [%1, %2]}"_s.arg(labeled, node)))),
            1u);

        // A grid gives it no cell: the text after it takes the first.
        const View grid = laidOut(
            view(u"{\"type\": \"Grid\", \"children\": [%1, %2]}"_s.arg(node, text.arg(u"first"_s))));
        // A cell given to the empty node would push the text to the second column, away from the
        // grid's left edge.
        EXPECT_DOUBLE_EQ(nodesOf<TextNode>(grid.node()).front()->layout.frame.left(), grid.frame().left());
    }

    // The same nodes with a description that reads and an address that opens are drawn.
    EXPECT_GT(
        shapes(laidOut(view(uR"({"type": "Chart", "%1": {"mark": "bar", "encoding": {"x": {"field": "title"},
        "y": {"aggregate": "count"}}}})"_s.arg(chartDescriptionKey)))),
        0u);
    EXPECT_EQ(drawnTexts(view(uR"({"type": "Link", "title": "Photo", "destination": "{{photo}}"})"_s)),
        QStringList { u"Photo"_s });
}

TEST(DefNodeView, DividesEachLabeledContentFromTheNextDrawnChild)
{
    const QString shown = u"{\"type\": \"LabeledContent\", \"label\": \"Hours\", \"value\": \"{{hours}}\"}"_s;
    const QString blankOne
        = u"{\"type\": \"LabeledContent\", \"label\": \"Gone\", \"value\": \"{{absent}}\"}"_s;
    const QString text = u"{\"type\": \"Text\", \"text\": \"{{title}}\"}"_s;
    // A divider follows a labelled content when some later child is not blank. Blank children are
    // passed over, so shown, blank, shown gives one divider and shown, blank gives none. A text
    // before a labelled content gets no divider, but a text after it does.
    const struct
    {
        const char *type;
        QStringList children;
        std::size_t dividers;
    } cases[] = {
        { "VStack", { shown, shown, shown }, 2 },
        { "VStack", { shown, blankOne, shown }, 1 },
        { "VStack", { shown, shown, blankOne }, 1 },
        { "VStack", { shown, blankOne }, 0 },
        { "VStack", { shown, text }, 1 },
        { "VStack", { text, shown }, 0 },
        { "HStack", { shown, shown, shown }, 2 },
        { "ZStack", { shown, blankOne, shown }, 1 },
        { "Section", { shown, blankOne, shown }, 1 },
        { "GroupBox", { shown, shown, blankOne }, 1 },
    };
    for (const auto &c : cases) {
        // The bytes are kept in a variable because `constData` points into them, both for parsing
        // and for the failure message.
        const QByteArray node = u"{\"type\": \"%1\", \"children\": [%2]}"_s
                                    .arg(QString::fromLatin1(c.type), c.children.join(u", "_s))
                                    .toUtf8();
        const View view = boardNodeView(parsed(node.constData())).body();
        layoutView(view, QSizeF(600, 400));
        EXPECT_EQ(nodesOf<DividerNode>(view.node()).size(), c.dividers) << node.constData();
    }

    // The one divider left lies between the two drawn labelled contents.
    const View stack
        = boardNodeView(parsed(u"{\"type\": \"VStack\", \"children\": [%1, %2, %1]}"_s.arg(shown, blankOne)
                                   .toUtf8()
                                   .constData()))
              .body();
    layoutView(stack, QSizeF(600, 400));
    const auto texts = nodesOf<TextNode>(stack.node());
    const auto dividers = nodesOf<DividerNode>(stack.node());
    // Each drawn labelled content yields a label and a value, so two of them make four texts. The
    // gap in question lies between texts 1 and 2, the first one's value and the second one's
    // label.
    ASSERT_EQ(texts.size(), 4u);
    ASSERT_EQ(dividers.size(), 1u);
    EXPECT_GT(dividers[0]->layout.frame.top(), texts[1]->layout.frame.bottom());
    EXPECT_LT(dividers[0]->layout.frame.bottom(), texts[2]->layout.frame.top());
}

TEST(DefNodeView, ReadsAlignmentNamesExactlyAndCentresAnythingElse)
{
    using H = HorizontalAlignment;
    using V = VerticalAlignment;
    // One "alignment" member is read in three ways, each with its own set of names. "topLeading"
    // means something to the frame reader alone and "firstTextBaseline" to the vertical reader
    // alone; the other readers fall back to the centre.
    const struct
    {
        const char *alignment;
        H horizontal;
        V vertical;
        Alignment frame;
    } cases[] = {
        { R"("leading")", H::Leading, V::Center, Alignment::leading() },
        { R"("trailing")", H::Trailing, V::Center, Alignment::trailing() },
        { R"("top")", H::Center, V::Top, Alignment::top() },
        { R"("bottom")", H::Center, V::Bottom, Alignment::bottom() },
        { R"("firstTextBaseline")", H::Center, V::FirstTextBaseline, Alignment::center() },
        { R"("topLeading")", H::Center, V::Center, Alignment::topLeading() },
        { R"("topTrailing")", H::Center, V::Center, Alignment::topTrailing() },
        { R"("bottomLeading")", H::Center, V::Center, Alignment::bottomLeading() },
        { R"("bottomTrailing")", H::Center, V::Center, Alignment::bottomTrailing() },
        { R"("Leading")", H::Center, V::Center, Alignment::center() },
        { R"("Top")", H::Center, V::Center, Alignment::center() },
        { R"(" leading")", H::Center, V::Center, Alignment::center() },
        { R"(1)", H::Center, V::Center, Alignment::center() },
        { R"(["leading"])", H::Center, V::Center, Alignment::center() },
        { R"(null)", H::Center, V::Center, Alignment::center() },
    };
    for (const auto &c : cases) {
        // The alignment is inserted as raw JSON, which lets the table include a number, an array
        // and null beside quoted names.
        const QByteArray node = QByteArray(R"({"type": "VStack", "alignment": )") + c.alignment + "}";
        const DefNodeView view = boardNodeView(parsed(node.constData()));
        EXPECT_EQ(view.horizontalAlignment(), c.horizontal) << c.alignment;
        EXPECT_EQ(view.verticalAlignment(), c.vertical) << c.alignment;
        EXPECT_EQ(view.frameAlignment(), c.frame) << c.alignment;
    }

    // Each stack places its children by its own reader: a short text against the long one's
    // trailing edge, a short text against the tall one's bottom, in a row and in an overlay.
    const auto frames = [](const char *node, QSizeF size) {
        const View view = boardNodeView(parsed(node)).body();
        layoutView(view, size);
        std::vector<QRectF> placed;
        for (TextNode *text : nodesOf<TextNode>(view.node()))
            placed.push_back(text->layout.frame);
        return placed;
    };
    const auto vertical = frames(R"({"type": "VStack", "alignment": "trailing", "children": [
        {"type": "Text", "text": "a"}, {"type": "Text", "text": "a longer line"}]})",
        QSizeF(600, 400));
    EXPECT_DOUBLE_EQ(vertical.at(0).right(), vertical.at(1).right());
    // The two fonts differ in size so that the texts differ in height; with equal heights, any
    // vertical alignment would pass.
    const auto horizontal = frames(R"({"type": "HStack", "alignment": "bottom", "children": [
        {"type": "Text", "text": "a", "font": "caption"}, {"type": "Text", "text": "B", "font": "largeTitle"}]})",
        QSizeF(600, 400));
    EXPECT_DOUBLE_EQ(horizontal.at(0).bottom(), horizontal.at(1).bottom());
    const auto overlay = frames(R"({"type": "ZStack", "alignment": "bottomTrailing", "children": [
        {"type": "Text", "text": "a", "font": "caption"}, {"type": "Text", "text": "Big", "font": "largeTitle"}]})",
        QSizeF(600, 400));
    EXPECT_DOUBLE_EQ(overlay.at(0).right(), overlay.at(1).right());
    EXPECT_DOUBLE_EQ(overlay.at(0).bottom(), overlay.at(1).bottom());
}

TEST(DefNodeView, DrawsAGroupBoxAsATileWithItsTitleAndFixedSpacing)
{
    // The fixture theme's density is 1: 12 points of tile padding, 8 between the parts whatever
    // the node's "spacing".
    const View box = boardNodeView(parsed(R"({"type": "GroupBox", "label": "{{title}} night", "spacing": 40,
        "children": [{"type": "Text", "text": "a"}, {"type": "Text", "text": "{{absent}}"}, {"type": "Text", "text": "b"}]})"))
                         .body();
    EXPECT_EQ(drawnTexts(box), (QStringList { u"Monday night"_s, u"a"_s, u"b"_s }));
    const auto texts = nodesOf<TextNode>(box.node());
    const auto surfaces = nodesOf<ShapeNode>(box.node());
    ASSERT_EQ(surfaces.size(), 1u);
    const QRectF tile = surfaces[0]->layout.frame;
    // The tile takes the whole offered width, although its texts are much narrower.
    EXPECT_DOUBLE_EQ(tile.width(), 600);
    EXPECT_DOUBLE_EQ(texts[0]->layout.frame.left() - tile.left(), 12);
    EXPECT_DOUBLE_EQ(texts[0]->layout.frame.top() - tile.top(), 12);
    EXPECT_DOUBLE_EQ(texts[1]->layout.frame.top() - texts[0]->layout.frame.bottom(), 8);
    // The blank text between "a" and "b" adds no second gap, so the distance stays at one spacing
    // of 8 points.
    EXPECT_DOUBLE_EQ(texts[2]->layout.frame.top() - texts[1]->layout.frame.bottom(), 8);
    EXPECT_DOUBLE_EQ(tile.bottom() - texts[2]->layout.frame.bottom(), 12);

    // A label that resolves to nothing leaves the title out, not an empty line.
    EXPECT_EQ(
        drawnTexts(
            R"({"type": "GroupBox", "label": "{{absent}}", "children": [{"type": "Text", "text": "a"}]})"),
        QStringList { u"a"_s });
}

TEST(DefNodeView, DrawsTemplatedTextsAndSkipsBlankChildren)
{
    // The card has hours, so "^hours" hides the motto. The row is still drawn because its first
    // text has content, and the spacer adds no line.
    EXPECT_EQ(drawnTexts(R"({"type": "VStack", "children": [
        {"type": "Text", "text": "{{title}}"}, {"type": "Text", "text": "{{absent}}"},
        {"type": "HStack", "children": [{"type": "Text", "text": "{{hours}} h"}, {"type": "Spacer"},
            {"type": "Text", "text": "{{board.motto}}", "if": "^hours"}]}]})"),
        (QStringList { u"Monday"_s, u"7 h"_s }));
    // Each part of a joined text is shown with its field's label, and the filled parts are
    // separated by a middle dot.
    EXPECT_EQ(drawnTexts(R"({"type": "Text", "text": "{{hours}}\u0000{{steps}}", "x-join": true})"),
        QStringList { u"Hours 7 · Steps 40"_s });
}

TEST(DefNodeView, ReadsMarkdownOnlyFromOneVariableOfAMultilineField)
{
    // Markdown is read when the whole text is a single variable. One added character, or asterisks
    // written in the template around a variable, leaves the marks in the text as they are.
    EXPECT_EQ(drawnTexts(R"({"type": "Text", "text": "{{story}}"})"), QStringList { u"Slept well"_s });
    EXPECT_EQ(drawnTexts(R"({"type": "Text", "text": "{{story}}!"})"), QStringList { u"Slept **well**!"_s });
    EXPECT_EQ(drawnTexts(R"({"type": "Text", "text": "**{{title}}**"})"), QStringList { u"**Monday**"_s });
}

TEST(DefNodeView, DrawsTimesWithTheDayOnlyWhenAskedByABoolean)
{
    // The string "yes" does not count as true, so the day is left out. The character before PM is
    // a narrow no-break space, which an ordinary space would not match.
    EXPECT_EQ(drawnTexts(R"({"type": "VornTime", "value": "{{day}}", "withDate": true})"),
        QStringList { u"Mar 4 · 1:00\u202fPM"_s });
    EXPECT_EQ(drawnTexts(R"({"type": "VornTime", "value": "{{day}}", "withDate": "yes"})"),
        QStringList { u"1:00\u202fPM"_s });
}

TEST(DefNodeView, DarkensAScrimStackTowardItsBottomAcrossTheFullWidth)
{
    const View view
        = boardNodeView(parsed(R"({"type": "VStack", "x-scrim": true, "children": [{"type": "Spacer"}]})"))
              .body();
    const QImage image = renderImage(view, QSizeF(100, 100));
    EXPECT_LT(image.pixelColor(50, 1).alpha(), 5);
    // The opacity rises from clear at the top to 65 percent, about 166 of 255, at the bottom and
    // is near 83 halfway. Sampling at x = 2 shows that the scrim reaches the edge, although the
    // stack holds just a spacer.
    EXPECT_NEAR(image.pixelColor(2, 99).alpha(), 0.65 * 255, 5);
    EXPECT_NEAR(image.pixelColor(50, 50).alpha(), 0.65 * 255 / 2, 5);
}

TEST(DefNodeView, DrawsAPresetsExpansionWithoutThePresetNodesOwnModifiers)
{
    // The preset's own tree replaces this node, and the padding beside "preset" goes with it. Were
    // it applied, the first text could not start left of 300 points.
    const DefNodeView view = boardNodeView(parsed(R"({"preset": "card", "padding": 300})"));
    const View drawn = view.body();
    layoutView(drawn, QSizeF(600, 400));
    const std::vector<TextNode *> texts = nodesOf<TextNode>(drawn.node());
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.front()->layout.frame.left(), 300);
}

TEST(DefNodeView, APresetNamedByANumberIsBlankAndExpandsOnlyOnce)
{
    const DeckRenderContext rendered = boardContext();
    // The "preset" member takes precedence even when it is not a usable name, so the node does not
    // fall back to its valid "type" and "text". This holds both for a node drawn directly and for
    // one inside a stack.
    const JSONValue node = parsed(R"({"preset": 7, "type": "Text", "text": "x"})");
    EXPECT_TRUE(rendered.ctx->isBlank(node, rendered.rowAt(0).get()));
    const View view = boardNodeView(node, 0, Appearance::Light, rendered).body();
    EXPECT_EQ(renderImage(view, QSizeF(50, 50)).pixelColor(25, 25).alpha(), 0);
    EXPECT_TRUE(drawnTexts(R"({"type": "VStack", "children": [{"preset": 7, "type": "Text", "text": "x"}]})")
                    .isEmpty());
}

// A chain of `depth` stacks around one text.
JSONValue nested(int depth)
{
    // The chain grows from the inside out, each step wrapping the node so far. The text therefore
    // ends up `depth` levels below the root, which is level 0.
    JSONValue node = parsed(R"({"type": "Text", "text": "deep"})");
    for (int level = 0; level < depth; ++level)
        node = JSONValue(JSONValue::Object {
            { u"type"_s, JSONValue(u"VStack"_s) }, { u"children"_s, JSONValue(JSONValue::Array { node }) } });
    return node;
}

TEST(DefNodeView, DrawsNodesUpToTheNestingCapAndNothingDeeper)
{
    const DeckRenderContext rendered = boardContext();
    const DefRow *row = rendered.rowAt(0).get();
    // With one stack fewer than the cap, the text sits on the last level that is drawn. One more
    // stack puts it past the cap, where it counts as blank, and that makes every stack around it
    // blank too.
    EXPECT_FALSE(rendered.ctx->isBlank(nested(DefContext::maxNodeDepth - 1), row));
    EXPECT_TRUE(rendered.ctx->isBlank(nested(DefContext::maxNodeDepth), row));
    EXPECT_EQ(
        drawnTexts(boardNodeView(nested(DefContext::maxNodeDepth - 1), 0).body()), QStringList { u"deep"_s });
    EXPECT_TRUE(drawnTexts(boardNodeView(nested(DefContext::maxNodeDepth), 0).body()).isEmpty());

    // Deeper than the cap: neither the test nor the drawing walks past it.
    const JSONValue hostile = nested(2000);
    EXPECT_TRUE(rendered.ctx->isBlank(hostile, row));
    const View drawn = boardNodeView(hostile, 0).body();
    layoutView(drawn, QSizeF(600, 400));
    // An empty frame shows that the outer stacks add no room of their own once their content is
    // cut off.
    EXPECT_TRUE(drawn.frame().isEmpty());
}

TEST(DefNodeView, SetsTheBesideFlagForTheDirectChildrenOfAHorizontalStack)
{
    const DefNodeView row = boardNodeView(parsed(R"({"type": "HStack"})"));
    // The flag comes from the direct parent and is not handed on: the vertical stack in the row
    // has it, but the text inside that stack does not. The depth grows by one with each `child`
    // call.
    const DefNodeView child = row.child(parsed(R"({"type": "VStack"})"));
    EXPECT_TRUE(child.beside);
    EXPECT_FALSE(child.child(parsed(R"({"type": "Text"})")).beside);
    EXPECT_EQ(child.depth, 1);
}

TEST(DefNodeView, ListsEveryNodeTypeInItsDispatchTable)
{
    // The list is written out by hand, so a new node type has to be added here to be covered.
    for (const char *type :
        { "VStack", "ZStack", "HStack", "Grid", "Section", "GroupBox", "Divider", "Spacer", "Text", "Label",
            "Image", "LabeledContent", "ProgressView", "Gauge", "Link", "Tag", "Rating", "Checklist", "Body",
            "VornDateBadge", "VornTime", "Metric", "Chart", "List", "Table", "Button" })
        EXPECT_NE(nodeBuilder(QString::fromUtf8(type)), nullptr) << type;
    // Type names are matched by exact case, and an unknown or empty name gives a null builder that
    // callers have to expect.
    EXPECT_EQ(nodeBuilder(u"vstack"_s), nullptr);
    EXPECT_EQ(nodeBuilder(QString()), nullptr);
}

} // namespace
