/*
 * Checks how a NativeDeck is read from JSON, as a parsed value or as raw bytes, and what its
 * errors say. The tests start from the native-deck.json fixture, change one member by path with
 * edited() and read again. Only the state is required at the top level, but a nested object that
 * is present must be complete, and a single bad member fails the whole document. Free-form parts
 * such as the definition, board values and templates are kept as JSON values.
 */
#include "protocol/NativeDeck.h"

#include "DocumentEdit.h"
#include "JSONTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::edited;
using vorn::test::text;

namespace {

// Has its own fixture, separate from the one used for Deck, since the two types read different
// members.
JSONValue fullDeck()
{
    return test::fixture(QStringLiteral("native-deck.json"));
}

} // namespace

TEST(NativeDeckTest, ReadsEveryFieldOfAFullDocument)
{
    const auto deck = NativeDeck::read(fullDeck());
    ASSERT_TRUE(deck.ok()) << deck.error().toStdString();
    EXPECT_EQ(deck->state, QStringLiteral("assigned"));
    EXPECT_EQ(deck->form, QStringLiteral("native"));
    EXPECT_EQ(deck->module, QStringLiteral("pantry"));
    EXPECT_EQ(deck->board, (NativeDeck::Board { QStringLiteral("b1"), QStringLiteral("Pantry") }));
    EXPECT_EQ(deck->mode, QStringLiteral("light"));
    EXPECT_EQ(deck->clock, true);
    EXPECT_EQ(deck->dots, false);
    EXPECT_EQ(deck->timeZone, QStringLiteral("Europe/Oslo"));
    EXPECT_EQ(deck->version, QStringLiteral("v7"));
    // Canvas sizes may be fractions, unlike the number of guests, which must be whole.
    EXPECT_EQ(deck->canvas, (NativeDeck::Canvas { 1280, 720.5 }));
    // Asserted first because the next line dereferences it, and an empty optional must not be
    // dereferenced.
    ASSERT_TRUE(deck->definition);
    EXPECT_TRUE((*deck->definition)[QStringLiteral("data")].isObject());

    // Inside the free-form maps a null is a value of its own, not a missing entry.
    ASSERT_TRUE(deck->boardValues);
    // The count shows that the entry is there at all; the next line then shows that its value is
    // null.
    ASSERT_EQ(deck->boardValues->count(QStringLiteral("note")), 1u);
    EXPECT_TRUE(deck->boardValues->at(QStringLiteral("note")).isNull());
    EXPECT_TRUE(deck->templates->at(QStringLiteral("big")).isArray());

    ASSERT_TRUE(deck->cards);
    ASSERT_EQ(deck->cards->size(), 2u);
    EXPECT_EQ(deck->cards->at(0).id, QStringLiteral("c1"));
    EXPECT_EQ(deck->cards->at(0).seconds, 8.0);
    EXPECT_EQ(deck->cards->at(0).templateName, QStringLiteral("big"));
    // Card values follow the same rule: the entry named gone is kept with a null value.
    EXPECT_TRUE(deck->cards->at(0).values.at(QStringLiteral("gone")).isNull());
    EXPECT_EQ(deck->cards->at(1).seconds, 2.5);
    EXPECT_TRUE(deck->cards->at(1).values.empty());

    ASSERT_TRUE(deck->kitchen);
    EXPECT_EQ(deck->kitchen->serveAt, QStringLiteral("2024-03-07T18:00:00Z"));
    // Guests is an integer field; its limits are tested at the end.
    EXPECT_EQ(deck->kitchen->guests, 4);
    ASSERT_EQ(deck->kitchen->steps.size(), 2u);
    EXPECT_EQ(deck->kitchen->steps[0],
        (NativeDeck::Step { QStringLiteral("s1"), QStringLiteral("17:00"), QStringLiteral("Oven on"),
            QStringLiteral("220"), QStringLiteral("main"), QStringLiteral("hot"), false }));
    EXPECT_EQ(deck->kitchen->steps[1].detail, std::nullopt);
    EXPECT_TRUE(deck->kitchen->steps[1].done);
}

TEST(NativeDeckTest, AbsentAndNullOptionalMembersReadAsNoValue)
{
    const auto minimal = NativeDeck::read(QByteArrayView("{\"state\":\"assigned\"}"));
    ASSERT_TRUE(minimal.ok());
    // A default deck with only the state set stands for all the other members being absent.
    NativeDeck expected;
    expected.state = QStringLiteral("assigned");
    EXPECT_EQ(minimal.value(), expected);

    // For these members null is the same as absent, so reading succeeds. The comparison with the
    // full deck shows that the member's value is really gone from the result.
    for (const char *key :
        { "form", "board", "clock", "canvas", "definition", "board_values", "cards", "kitchen" }) {
        const auto deck = NativeDeck::read(edited(fullDeck(), key, JSONValue()));
        ASSERT_TRUE(deck.ok()) << key << ": " << deck.error().toStdString();
        EXPECT_NE(deck.value(), NativeDeck::read(fullDeck()).value()) << key;
    }
    // The definition holds JSON itself, so a null could have been stored as a value. It must read
    // as no definition instead.
    const auto deck = NativeDeck::read(edited(fullDeck(), "definition", JSONValue()));
    EXPECT_FALSE(deck->definition.has_value());

    // An empty list of steps is valid, while a kitchen without the member fails in the table
    // below.
    const auto noSteps
        = NativeDeck::read(edited(fullDeck(), "kitchen/steps", JSONValue(JSONValue::Array {})));
    ASSERT_TRUE(noSteps.ok());
    EXPECT_TRUE(noSteps->kitchen->steps.empty());
}

TEST(NativeDeckTest, AnyMissingOrMistypedMemberFailsTheWholeDocument)
{
    struct Case
    {
        const char *path;
        std::optional<JSONValue> value; // none: the member is removed
    };
    // Nothing is converted: the text true is not a boolean and 0 is not false. Guests fails for
    // 2.5 because it is not whole, and for 1e19 and -1e19 because they lie outside the 64-bit
    // range, which ends near 9.2e18.
    const Case cases[] = {
        { "state", std::nullopt },
        { "state", JSONValue() },
        { "state", JSONValue(1) },
        { "mode", JSONValue(true) },
        { "clock", text("true") },
        { "dots", JSONValue(0) },
        { "board/name", std::nullopt },
        { "board", JSONValue(JSONValue::Array {}) },
        { "canvas/width", text("1280") },
        { "board_values", JSONValue(JSONValue::Array {}) },
        { "templates", text("default") },
        { "cards", JSONValue(JSONValue::Object {}) },
        { "cards/0/values", std::nullopt },
        { "cards/1/seconds", text("2") },
        { "cards/0/template", std::nullopt },
        { "cards/1", JSONValue(3) },
        // Fields that nothing draws are read just as strictly.
        { "kitchen/steps", std::nullopt },
        { "kitchen/guests", JSONValue(2.5) },
        { "kitchen/guests", JSONValue(1e19) },
        { "kitchen/guests", JSONValue(-1e19) },
        { "kitchen/serve_at", JSONValue(1) },
        { "kitchen/steps/1/done", std::nullopt },
        { "kitchen/steps/0/tag", JSONValue(false) },
    };
    for (const Case &c : cases) {
        // Every case starts from the full document again, so one fault at a time is tested.
        const auto deck = NativeDeck::read(edited(fullDeck(), c.path, c.value));
        EXPECT_FALSE(deck.ok()) << c.path;
    }
    // An array is refused even when the object inside it would be a valid deck, and so is text
    // that breaks off after a key.
    EXPECT_FALSE(NativeDeck::read(QByteArrayView("[{\"state\":\"assigned\"}]")).ok());
    EXPECT_FALSE(NativeDeck::read(QByteArrayView("{\"state\":")).ok());
}

TEST(NativeDeckTest, TextsThatDifferOnlyInCompositionAreEqual)
{
    // The first text has the accented letter as one code point, the second as a letter and a
    // combining accent. Equality has to see through this even in a step nested inside the kitchen,
    // yet still tell both from the plain letter.
    const auto composed = NativeDeck::read(edited(fullDeck(), "kitchen/steps/0/step", text("Caf\u00e9")));
    const auto decomposed = NativeDeck::read(edited(fullDeck(), "kitchen/steps/0/step", text("Cafe\u0301")));
    EXPECT_EQ(composed.value(), decomposed.value());
    EXPECT_NE(
        composed.value(), NativeDeck::read(edited(fullDeck(), "kitchen/steps/0/step", text("Cafe"))).value());
}

TEST(NativeDeckTest, FailureNamesTheMemberAtFault)
{
    const auto deck = NativeDeck::read(edited(fullDeck(), "kitchen/steps/1/done", std::nullopt));
    ASSERT_FALSE(deck.ok());
    // The edit path kitchen/steps/1/done comes back with dots between keys and the index in
    // brackets. Both count from 0, so this is the second step.
    EXPECT_EQ(deck.error(), QStringLiteral("\"kitchen.steps[1].done\" is missing."));
}

TEST(NativeDeckTest, IntegerFieldTakesWholeNumbersAtTheEdgesOfItsRange)
{
    // The second to last value, -2^63, is the smallest qint64 and must be accepted. The last is
    // 2^53 + 1, which a double cannot hold, so the literal is already rounded to 9007199254740992
    // before it is read.
    for (double guests : { 0.0, -3.0, -9223372036854775808.0, 9007199254740993.0 }) {
        const auto deck = NativeDeck::read(edited(fullDeck(), "kitchen/guests", JSONValue(guests)));
        ASSERT_TRUE(deck.ok()) << guests;
        // The expected number is converted from the same rounded double, so the comparison holds
        // for the last value too.
        EXPECT_EQ(deck->kitchen->guests, qint64(guests));
    }
    // 2^63 is just past the largest qint64.
    EXPECT_FALSE(
        NativeDeck::read(edited(fullDeck(), "kitchen/guests", JSONValue(9223372036854775808.0))).ok());
}
