/*
 * Checks how a deck, or a single live drawing, becomes a render context, and how that context
 * answers what a card drawing asks of it: values, truth, texts, fields, images, dates, card trees
 * and colours. Most tests build the sample board with boardContext(), pick a card's row by index
 * and pass it, or null for no row, to DefContext. The sample cards differ in content, so choosing
 * another index is how a test reaches a fallback. Expected values come from that sample board, so
 * a change to it has to be matched here.
 */
#include "BoardTestSupport.h"
#include "engine/DefPresets.h"

#include <string_view>

using namespace vorn;
using namespace vorn::test;

namespace {

// The returned pointer owns nothing, so the context passed in must outlive its use. An index past
// the last card gives null, which DefContext treats as having no row.
const DefRow *row(const DeckRenderContext &rendered, std::size_t card)
{
    return rendered.rowAt(card).get();
}

TEST(RenderContext, MakesOneNoteRowPerCardInDeckOrder)
{
    const DeckRenderContext rendered = boardContext();
    // ASSERT rather than EXPECT, because the lines below index into the rows and make no sense
    // with another count.
    ASSERT_EQ(rendered.rows->size(), 3u);
    const DefRow &tuesday = rendered.rows->at(1);
    EXPECT_EQ(tuesday.id, u"tuesday");
    EXPECT_EQ(tuesday.source, DefRow::Source::notes);
    EXPECT_EQ(tuesday.index, 1);
    EXPECT_FALSE(tuesday.kind || tuesday.at);
    EXPECT_TRUE(tuesday.images.isEmpty());
    EXPECT_EQ(rendered.ctx->q.notes, *rendered.rows);
    EXPECT_EQ(rendered.ctx->q.board.at(QStringLiteral("goal")), JSONValue(8));
    EXPECT_EQ(rendered.ctx->q.format.timeZone.id(), QByteArray("Europe/Berlin"));
    EXPECT_EQ(rendered.ctx->q.asOf, boardTime());
    EXPECT_FALSE(rendered.ctx->daySection);
    // Three cards fill indexes 0 to 2, so 3 is the first one past the end and gives null instead
    // of throwing.
    EXPECT_EQ(rendered.rowAt(3), nullptr);
}

TEST(RenderContext, NeedsADefinitionThatReadsAndACardList)
{
    EXPECT_FALSE(renderContext(boardDeck(std::nullopt)).has_value());
    // Readable JSON is not enough: an object with only a title yields no context either.
    EXPECT_FALSE(renderContext(boardDeck(parsed(R"({"title": "no data"})"))).has_value());

    NativeDeck noCards = boardDeck();
    noCards.cards.reset();
    EXPECT_FALSE(renderContext(noCards).has_value());

    // A missing card list and an empty one differ: the first gives no context, the second a valid
    // context with zero rows.
    NativeDeck emptyCards = boardDeck();
    emptyCards.cards = std::vector<NativeDeck::Card> {};
    const auto rendered = renderContext(emptyCards);
    ASSERT_TRUE(rendered.has_value());
    EXPECT_TRUE(rendered->rows->empty());
    EXPECT_TRUE(rendered->ctx->q.notes.empty());
}

TEST(RenderContext, TakesTheDecksTimeZoneOnlyWhenTheSystemKnowsIt)
{
    NativeDeck deck = boardDeck();
    // An unknown zone id and a missing one end the same way, in the system's zone, so a bad id
    // does not stop the deck from rendering.
    deck.timeZone = QStringLiteral("Mars/Olympus");
    EXPECT_EQ(renderContext(deck)->ctx->q.format.timeZone, QTimeZone::systemTimeZone());
    deck.timeZone.reset();
    EXPECT_EQ(renderContext(deck)->ctx->q.format.timeZone, QTimeZone::systemTimeZone());
    deck.boardValues.reset();
    EXPECT_TRUE(renderContext(deck)->ctx->q.board.empty());
}

TEST(RenderContext, DrawsALiveTreeForOneEmptyRow)
{
    // The tree to draw comes first, the definition second. No deck is involved, so the context
    // holds one made-up row without values and an empty board.
    const LiveDrawing drawing { parsed(R"({"type": "Text", "text": "{{title}}"})"), boardDefinition() };
    const auto rendered = renderContext(drawing);
    ASSERT_TRUE(rendered.has_value());
    EXPECT_EQ(rendered->row->id, u"live");
    EXPECT_EQ(rendered->row->source, DefRow::Source::notes);
    EXPECT_TRUE(rendered->row->values.empty());
    EXPECT_EQ(rendered->ctx->q.notes, std::vector<DefRow> { *rendered->row });
    EXPECT_TRUE(rendered->ctx->q.board.empty());
    // The row has no title to show, so the result is empty text. QString compares null and empty
    // as equal, so this check accepts either.
    EXPECT_EQ(rendered->ctx->displayText(QStringLiteral("title"), rendered->row.get()), QString());

    // The definition here is an array instead of an object, which gives no context.
    EXPECT_FALSE(renderContext(LiveDrawing { JSONValue(), parsed("[1]") }).has_value());
}

TEST(DefContext, ReadsValuePaths)
{
    const DeckRenderContext rendered = boardContext();
    const DefContext &ctx = *rendered.ctx;
    const DefRow *monday = row(rendered, 0);
    struct Case
    {
        const char *path;
        bool withRow;
        std::optional<JSONValue> value;
    };
    // Paths starting with "board." read the same with or without a row, while "hours" gives 7 with
    // Monday's row and nothing without one. Parts of the row itself, such as kind, at and images,
    // also give no value for this note.
    const Case cases[] = {
        { "board.goal", false, JSONValue(8) },
        { "board.goal", true, JSONValue(8) },
        { "board.gone", false, std::nullopt },
        { "board.absent", false, std::nullopt },
        { "hours", true, JSONValue(7) },
        { "hours", false, std::nullopt },
        { "gone", true, std::nullopt },
        { "absent", true, std::nullopt },
        { "kind", true, std::nullopt },
        { "kind.title", true, std::nullopt },
        { "kind.icon", true, std::nullopt },
        { "at", true, std::nullopt },
        { "at.ago", true, std::nullopt },
        { "images", true, std::nullopt },
    };
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(ctx.value(path, c.withRow ? monday : nullptr), c.value) << c.path;
    }
}

TEST(DefContext, TellsTruthByTheValuesKind)
{
    const DeckRenderContext rendered = boardContext();
    // A "^" in front does not invert the answer: "^absent" is false just as "absent" is. Inversion
    // belongs to template sections, not to this call.
    const struct
    {
        const char *path;
        bool truthy;
    } cases[] = {
        { "zero", true },
        { "hours", true },
        { "empty", false },
        { "title", true },
        { "none", false },
        { "tags", true },
        { "object", true },
        { "off", false },
        { "gone", false },
        { "absent", false },
        { "^absent", false },
        { "board.goal", true },
        { "board.gone", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(rendered.ctx->isTruthy(QString::fromUtf8(c.path), row(rendered, 0)), c.truthy) << c.path;
}

TEST(DefContext, WritesDisplayTexts)
{
    const DeckRenderContext rendered = boardContext();
    const DefContext &ctx = *rendered.ctx;
    // Display text can differ from the raw value: board.goal is the number 8 but is written "8 h".
    // Lists are joined with a comma, and paths without a value give empty text, not an error.
    const struct
    {
        const char *path;
        const char *text;
    } cases[] = {
        { "title", "Monday" },
        { "hours", "7" },
        { "minutes", "1 h 30 min" },
        { "tags", "quiet, dark" },
        { "board.goal", "8 h" },
        { "board.motto", "Rest well" },
        { "board.gone", "" },
        { "absent", "" },
        { "at", "" },
        { "kind.title", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ctx.displayText(QString::fromUtf8(c.path), row(rendered, 0)), QString::fromUtf8(c.text))
            << c.path;
}

TEST(DefContext, FindsFieldsOfTheBoardAndOfTheRowsModel)
{
    const DeckRenderContext rendered = boardContext();
    const DefContext &ctx = *rendered.ctx;
    EXPECT_EQ(ctx.field(QStringLiteral("board.goal"), nullptr)->title, u"Goal");
    EXPECT_EQ(ctx.field(QStringLiteral("hours"), row(rendered, 0))->title, u"Hours");
    // A plain key is looked up through the row, so without one there is no field. The reverse
    // holds below: a board field is not found without its "board." prefix.
    EXPECT_FALSE(ctx.field(QStringLiteral("hours"), nullptr));
    EXPECT_FALSE(ctx.field(QStringLiteral("goal"), row(rendered, 0)));
}

TEST(DefContext, ResolvesTemplatesAndFallbacks)
{
    const DeckRenderContext rendered = boardContext();
    const DefContext &ctx = *rendered.ctx;
    const auto resolved = [&](const JSONValue &value) { return ctx.resolveText(&value, row(rendered, 0)); };
    EXPECT_EQ(resolved(parsed(R"("{{title}}: {{hours}} h")")), u"Monday: 7 h");
    // "zero" counts as true, so its section is kept, and "empty" counts as false, so the inverted
    // section is kept too: "yes" plus ", none".
    EXPECT_EQ(resolved(parsed(R"("{{#zero}}yes{{/zero}}{{^empty}}, none{{/empty}}")")), u"yes, none");
    // An unclosed tag makes the whole text empty instead of showing the raw braces.
    EXPECT_EQ(resolved(parsed(R"("{{title")")), QString());
    // A list gives its first entry that is not blank. The second resolves to just spaces and a
    // tab, so it is skipped and the title wins.
    EXPECT_EQ(resolved(parsed(R"(["{{absent}}", "  {{empty}}\t", "{{title}}"])")), u"Monday");
    // A line break is not blank in this sense, so the second entry wins and the title is never
    // reached.
    EXPECT_EQ(resolved(parsed(R"(["{{absent}}", "\n", "{{title}}"])")), u"\n");
    EXPECT_EQ(resolved(parsed(R"([])")), QString());
    EXPECT_EQ(resolved(JSONValue(3)), QString());
    EXPECT_EQ(ctx.resolveText(nullptr, row(rendered, 0)), QString());
}

TEST(DefContext, JoinsSegmentsAndTitlesPlainNumbersOnlyWhenThereAreTwo)
{
    const DeckRenderContext rendered = boardContext();
    const DefContext &ctx = *rendered.ctx;
    // The size is passed along because the texts contain NUL characters as segment separators;
    // without it, reading would stop at the first one.
    const auto joined = [&](std::u16string_view text, std::size_t card = 0) {
        return ctx.joinedText(QString::fromUtf16(text.data(), qsizetype(text.size())), row(rendered, card));
    };
    using namespace std::string_view_literals;
    EXPECT_EQ(joined(u"{{hours}}\0{{mood}}"sv), u"7 · calm");
    // Two plain numbers side by side would be ambiguous, so each gets its field's title. Above, 7
    // stands next to a word and stays bare.
    EXPECT_EQ(joined(u"{{hours}}\0{{steps}}"sv), u"Hours 7 · Steps 40");
    // On this card just one segment has text, so neither a title nor a separator is added.
    EXPECT_EQ(joined(u"{{hours}}\0{{steps}}"sv, 1), u"5");
    // Empty and blank segments drop out, and the spaces around the remaining one are trimmed.
    EXPECT_EQ(joined(u"{{absent}}\0 {{title}} \0"sv), u"Monday");
}

TEST(DefContext, FindsSourcePathsImagesAndAskedFields)
{
    const DeckRenderContext rendered = boardContext();
    const DefContext &ctx = *rendered.ctx;
    const JSONValue photo = parsed(R"("{{photo}}")");
    const JSONValue fallback = parsed(R"(["{{cover}}", "{{photo}}"])");
    const JSONValue literal = parsed(R"("https://images.example/a.jpg")");
    EXPECT_EQ(ctx.sourcePath(&photo, row(rendered, 0)), u"photo");
    // The path reported is that of the entry the row can fill: "photo" for the first card, "cover"
    // for the third. A literal address has no path at all.
    EXPECT_EQ(ctx.sourcePath(&fallback, row(rendered, 0)), u"photo");
    EXPECT_EQ(ctx.sourcePath(&fallback, row(rendered, 2)), u"cover");
    EXPECT_FALSE(ctx.sourcePath(&literal, row(rendered, 0)));

    EXPECT_EQ(ctx.imageURLs(&photo, row(rendered, 0)),
        QStringList { QStringLiteral("https://images.example/monday.jpg") });
    // Only web addresses are fetched: a file address from the server is dropped.
    EXPECT_TRUE(ctx.imageURLs(&photo, row(rendered, 1)).isEmpty());

    const JSONValue mood = parsed(R"("{{mood}}")");
    // The first card already has a mood, "calm", so there is nothing to ask for.
    EXPECT_FALSE(ctx.askField(&mood, row(rendered, 0)));
    EXPECT_EQ(ctx.askField(&mood, row(rendered, 2))->key, u"mood");
    EXPECT_FALSE(ctx.askField(&photo, row(rendered, 2)));
    EXPECT_FALSE(ctx.askField(&mood, nullptr));
}

TEST(DefContext, FindsQuietTagsAndDates)
{
    const DeckRenderContext rendered = boardContext();
    const DefContext &ctx = *rendered.ctx;
    const JSONValue status = parsed(R"("{{status}}")");
    EXPECT_FALSE(ctx.isQuietTag(&status, row(rendered, 0)));
    EXPECT_TRUE(ctx.isQuietTag(&status, row(rendered, 1)));
    EXPECT_FALSE(ctx.isQuietTag(&status, row(rendered, 2)));

    const JSONValue day = parsed(R"("{{day}}")");
    // The expected moment is noon UTC, though the deck's zone is Europe/Berlin. QDateTime compares
    // moments, so 13:00 in Berlin that day would match as well.
    EXPECT_EQ(
        ctx.dateValue(&day, row(rendered, 0)), QDateTime(QDate(2024, 3, 4), QTime(12, 0), QTimeZone::utc()));
    EXPECT_FALSE(ctx.dateValue(nullptr, row(rendered, 0))); // the row's time, which card rows lack
    const JSONValue hours = parsed(R"("{{hours}}")");
    EXPECT_FALSE(ctx.dateValue(&hours, row(rendered, 0)));
}

TEST(DefContext, PicksTheCardTreeByKindWithTheAutomaticCardLast)
{
    // Copies the object out of the temporary definition, so its views can be replaced while the
    // rest of the model stays.
    JSONValue::Object definition = *boardDefinition().object();
    definition.insert_or_assign(QStringLiteral("views"),
        parsed(R"({"card": {"Meal": {"type": "Text", "text": "meal"}, "default": {"type": "Divider"}}})"));
    const DeckRenderContext rendered = boardContext(boardDeck(JSONValue(definition)));
    const DefContext &ctx = *rendered.ctx;
    DefRow meal;
    meal.kind = QStringLiteral("Meal");
    DefRow walk;
    walk.kind = QStringLiteral("Walk");
    EXPECT_EQ(ctx.cardTree(meal), parsed(R"({"type": "Text", "text": "meal"})"));
    EXPECT_EQ(ctx.cardTree(walk), parsed(R"({"type": "Divider"})"));
    // A note row looks for "@notes", "notes" and "default" in turn.
    EXPECT_EQ(ctx.cardTree(rendered.rows->at(0)), parsed(R"({"type": "Divider"})"));

    // Replaces the views, leaving no default. A note row then matches nothing and gets the
    // automatic card built from the model.
    definition.insert_or_assign(
        QStringLiteral("views"), parsed(R"({"card": {"Meal": {"type": "Divider"}}})"));
    const DeckRenderContext automatic = boardContext(boardDeck(JSONValue(definition)));
    EXPECT_EQ(automatic.ctx->cardTree(automatic.rows->at(0)),
        DefPresets::automaticCard(automatic.ctx->def.model, true));
}

TEST(DefContext, NamesColoursByScheme)
{
    const DeckRenderContext rendered = boardContext();
    const DefContext &ctx = *rendered.ctx;
    EXPECT_FALSE(ctx.namedColor(std::nullopt, Appearance::Light));
    EXPECT_FALSE(ctx.namedColor(QStringLiteral("no such colour"), Appearance::Light));
    EXPECT_EQ(
        ctx.namedColor(QStringLiteral("tint"), Appearance::Light), colorFromHex(ctx.def.accentText.light));
    EXPECT_EQ(ctx.namedColor(QStringLiteral("accentColor"), Appearance::Dark),
        colorFromHex(ctx.def.accentText.dark));
    // Tertiary is the secondary label colour at 0.55 opacity, with the opacity applied before the
    // scheme is resolved.
    EXPECT_EQ(ctx.namedColor(QStringLiteral("tertiary"), Appearance::Dark),
        secondaryLabelColor().opacity(0.55).resolve(Appearance::Dark));
    EXPECT_EQ(ctx.namedColor(QStringLiteral("primary"), Appearance::Light),
        labelColor().resolve(Appearance::Light));
}

TEST(ColorFromHex, ReadsShortLongAndUnreadableTexts)
{
    const QColor abc(0xAA, 0xBB, 0xCC);
    // Short forms double each digit, so "abc" becomes aabbcc. Hashes at both ends and a plus sign
    // are ignored, and of a longer number the last six digits count: 12ffaabbcc gives aabbcc.
    for (const char *text : { "#abc", "abc", "##aabbcc##", "+aabbcc", "12ffaabbcc" })
        EXPECT_EQ(colorFromHex(QString::fromUtf8(text)), abc) << text;
    // Unreadable text gives black, not a missing colour as with an unknown name. A minus sign is
    // refused although a plus is accepted, and the last text is a number too large for 64 bits.
    for (const char *text : { "xyz", "", "#", "-aabbcc", "1ffffffffffffffff" })
        EXPECT_EQ(colorFromHex(QString::fromUtf8(text)), QColor(Qt::black)) << text;
}

} // namespace
