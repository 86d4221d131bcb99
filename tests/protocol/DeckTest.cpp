/*
 * Checks how a Deck is read from JSON, given as a parsed value or as raw bytes, and how two decks
 * compare. Several tests take the deck.json fixture, change one member by its path with edited(),
 * and read the result again, so a failed expectation points at that member. Reading is all or
 * nothing: one bad member gives an error instead of a partly filled deck. The literals expected
 * here mirror the fixture, so the two have to change together.
 */
#include "protocol/Deck.h"

#include "DocumentEdit.h"
#include "JSONTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::edited;
using vorn::test::text;

namespace {

JSONValue fullDeck()
{
    return test::fixture(QStringLiteral("deck.json"));
}

} // namespace

TEST(DeckTest, ReadsEveryFieldOfAFullDeck)
{
    const auto deck = Deck::read(fullDeck());
    // ASSERT stops the test here, because the lines below dereference the deck and would have no
    // value to look at after an error.
    ASSERT_TRUE(deck.ok()) << deck.error().toStdString();
    EXPECT_EQ(deck->state, QStringLiteral("assigned"));
    EXPECT_EQ(deck->code, QStringLiteral("K7Q2"));
    EXPECT_EQ(deck->expiresAt, QStringLiteral("2024-03-07T10:00:00Z"));
    EXPECT_EQ(deck->owner, QStringLiteral("Ada"));
    EXPECT_EQ(deck->device, QStringLiteral("d-1"));
    EXPECT_EQ(deck->message, QStringLiteral("Hello"));
    EXPECT_EQ(deck->board, (Deck::Board { QStringLiteral("b1"), QStringLiteral("Pantry") }));
    EXPECT_EQ(deck->scene, QStringLiteral("morning"));
    EXPECT_EQ(deck->mode, QStringLiteral("dark"));
    EXPECT_EQ(deck->version, QStringLiteral("v7"));
    EXPECT_EQ(deck->cards,
        (std::vector<Deck::Card> { { QStringLiteral("c1"), 8.0 }, { QStringLiteral("c2"), {} } }));
    EXPECT_EQ(deck->page, QStringLiteral("/screen/page"));
    EXPECT_EQ(deck->form, QStringLiteral("native"));
    EXPECT_EQ(deck->module, QStringLiteral("pantry"));
    ASSERT_TRUE(deck->commands);
    ASSERT_EQ(deck->commands->size(), 2u);
    EXPECT_EQ(deck->commands->at(0).id, QStringLiteral("cmd-1"));
    EXPECT_EQ(deck->commands->at(0).name(), QStringLiteral("chime.play"));
    EXPECT_EQ(deck->commands->at(1).expiresAt, std::nullopt);
    // The live document is kept as JSON text, not as a parsed value. An object in its place makes
    // the read fail, which the live/doc case further down checks.
    EXPECT_EQ(deck->live,
        (Deck::Live { QStringLiteral("s1"), QStringLiteral("Ada"), QStringLiteral("2024-03-07T11:00:00Z"),
            QStringLiteral("{\"tree\":{}}") }));
}

TEST(DeckTest, OnlyStateIsRequiredAndNullMeansAbsent)
{
    const auto minimal = Deck::read(QByteArrayView("{\"state\":\"unclaimed\"}"));
    ASSERT_TRUE(minimal.ok());
    // Only the state is set, so comparing whole decks also checks that every other field taking
    // part in equality was left at its default.
    Deck expected;
    expected.state = QStringLiteral("unclaimed");
    EXPECT_EQ(minimal.value(), expected);

    const auto nullCode = Deck::read(QByteArrayView("{\"state\":\"unclaimed\",\"code\":null,\"live\":null}"));
    ASSERT_TRUE(nullCode.ok());
    EXPECT_EQ(nullCode.value(), expected);

    // Within live, doc may be absent while the rest stays readable; removing until instead fails
    // the deck.
    const auto noDoc = Deck::read(edited(fullDeck(), "live/doc", std::nullopt));
    ASSERT_TRUE(noDoc.ok());
    EXPECT_EQ(noDoc->live->doc, std::nullopt);
}

TEST(DeckTest, AnyMissingOrMistypedMemberFailsTheWholeDeck)
{
    struct Case
    {
        const char *path;
        std::optional<JSONValue> value; // none: the member is removed
    };
    // State appears twice because a required member must fail both when removed and when null.
    // Board and live are optional as a whole, but once present they need their own members, so a
    // board without a name fails the deck instead of reading as no board.
    const Case cases[] = {
        { "state", std::nullopt },
        { "state", JSONValue() },
        { "code", JSONValue(123) },
        { "code", JSONValue(JSONValue::Object {}) },
        { "version", JSONValue(7) },
        { "expires_at", JSONValue(false) },
        { "board/name", std::nullopt },
        { "board", text("Pantry") },
        { "cards/0/id", std::nullopt },
        { "cards/0/seconds", text("8") },
        { "cards", JSONValue(JSONValue::Object {}) },
        { "commands/0/args", std::nullopt },
        { "commands/1/v", text("1") },
        { "commands", JSONValue(JSONValue::Object {}) },
        { "live/until", std::nullopt },
        { "live/doc", JSONValue(JSONValue::Object {}) },
    };
    // Each case edits the full deck afresh, so exactly one member is wrong at a time.
    for (const Case &c : cases)
        EXPECT_FALSE(Deck::read(edited(fullDeck(), c.path, c.value)).ok()) << c.path;
    EXPECT_FALSE(Deck::read(QByteArrayView("[]")).ok());
    EXPECT_FALSE(Deck::read(QByteArrayView("not json")).ok());
}

TEST(DeckTest, NumberTooLargeForADoubleFailsOnlyOutsideCommandArguments)
{
    // 1e999 is beyond the largest double, about 1.8e308. As a command argument it turns into a
    // default ScreenValue and the deck still reads; as a card's seconds the same number fails the
    // deck.
    const auto inArgs = Deck::read(QByteArrayView(
        R"({"state":"assigned","commands":[{"v":1,"type":"command","id":"x","module":"m","action":"a","args":{"n":1e999}}]})"));
    ASSERT_TRUE(inArgs.ok()) << inArgs.error().toStdString();
    EXPECT_EQ(inArgs->commands->at(0).args.at(QStringLiteral("n")), ScreenValue());

    EXPECT_FALSE(
        Deck::read(QByteArrayView(R"({"state":"assigned","cards":[{"id":"c","seconds":1e999}]})")).ok());
    // A member that is not read is not looked at.
    EXPECT_TRUE(Deck::read(QByteArrayView(R"({"state":"assigned","other":1e999})")).ok());
}

TEST(DeckTest, EveryFieldTakesPartInEqualityAndListsKeepTheirOrder)
{
    const Deck base = Deck::read(fullDeck()).value();
    // These members all hold text, so one replacement fits them all. It must differ from each
    // fixture value, or the decks would compare equal.
    for (const char *key : { "version", "page", "form", "module", "device", "expires_at" }) {
        const auto changed = Deck::read(edited(fullDeck(), key, text("other")));
        ASSERT_TRUE(changed.ok()) << key;
        EXPECT_NE(changed.value(), base) << key;
    }
    // The document has a name so that the references taken from it below stay valid while the
    // swapped arrays are built.
    const JSONValue document = fullDeck();
    const JSONValue &cards = document[QStringLiteral("cards")];
    const auto swappedCards
        = Deck::read(edited(fullDeck(), "cards", JSONValue(JSONValue::Array { cards.at(1), cards.at(0) })));
    EXPECT_NE(swappedCards.value(), base);
    const JSONValue &commands = document[QStringLiteral("commands")];
    const auto swappedCommands = Deck::read(
        edited(fullDeck(), "commands", JSONValue(JSONValue::Array { commands.at(1), commands.at(0) })));
    EXPECT_NE(swappedCommands.value(), base);
    // Two reads of the same document are equal, so the differences above come from the edits and
    // not from the reading.
    EXPECT_EQ(Deck::read(fullDeck()).value(), base);
}

TEST(DeckTest, TextsThatDifferOnlyInCompositionAreEqual)
{
    // The accented letter is one code point here (U+00E9) and two in the other text (e followed by
    // U+0301). Unicode treats them as canonically equivalent, so the decks must be equal although
    // the strings differ in length.
    const JSONValue composed = edited(
        test::fixture(QStringLiteral("deck.json")), "board/name", JSONValue(QStringLiteral("Caf\u00e9")));
    const JSONValue decomposed = edited(
        test::fixture(QStringLiteral("deck.json")), "board/name", JSONValue(QStringLiteral("Cafe\u0301")));
    EXPECT_EQ(Deck::read(composed).value(), Deck::read(decomposed).value());
    // The plain letter still counts as different: composition is evened out, but accents are not
    // dropped.
    EXPECT_NE(Deck::read(composed).value(),
        Deck::read(edited(composed, "board/name", JSONValue(QStringLiteral("Cafe")))).value());
}
