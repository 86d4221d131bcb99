/*
 * Checks two lookups that decide what a screen without a running deck says or shows: from a native
 * screen state to a StateScreen, and from an optional pairing code to its displayed text. Each
 * test walks a table of inputs and expected results and calls one function per row. The states
 * come from stateOf, which fills the plain deck and, if asked, the native reading of the same
 * deck.
 */
#include "app/StateScreen.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// With readsAsNative false only the plain deck is set and native stays empty, so a module or form
// passed along is dropped.
NativeScreenState stateOf(const char *deckState, std::optional<QString> module = std::nullopt,
    std::optional<QString> form = std::nullopt, bool readsAsNative = true)
{
    NativeScreenState state;
    state.deck = Deck {};
    state.deck->state = QString::fromUtf8(deckState);
    if (readsAsNative) {
        state.native = NativeDeck {};
        state.native->state = state.deck->state;
        state.native->module = std::move(module);
        state.native->form = std::move(form);
    }
    return state;
}

TEST(StateScreenChoice, FollowsTheDeckStateAndTestsTheModuleBeforeTheForm)
{
    const QString native = QStringLiteral("native");
    const QString kitchen = QStringLiteral("galley_mate");
    struct Case
    {
        const char *name;
        NativeScreenState state;
        StateScreen expected;
    };
    // Both kitchen rows expect the same screen, one with the form "native" and one with none, so
    // the module has to be tested before the form. Comparisons respect case: "Native" ends at
    // NotNative, while "Assigned" counts as an unknown state and ends at Disconnected, as the
    // empty state does.
    const Case cases[] = {
        { "no deck", {}, StateScreen::NoDeck },
        { "unclaimed", stateOf("unclaimed", {}, {}, false), StateScreen::Pairing },
        { "unassigned", stateOf("unassigned", {}, {}, false), StateScreen::Unassigned },
        { "sleeping", stateOf("sleeping", {}, {}, false), StateScreen::Sleeping },
        { "kitchen drawn natively", stateOf("assigned", kitchen, native), StateScreen::Kitchen },
        { "kitchen without form", stateOf("assigned", kitchen), StateScreen::Kitchen },
        { "native", stateOf("assigned", QStringLiteral("board"), native), StateScreen::CardPlayer },
        { "native without module", stateOf("assigned", {}, native), StateScreen::CardPlayer },
        { "other form", stateOf("assigned", {}, QStringLiteral("html")), StateScreen::NotNative },
        { "no form", stateOf("assigned"), StateScreen::NotNative },
        { "not readable as native", stateOf("assigned", {}, {}, false), StateScreen::NotNative },
        { "form case differs", stateOf("assigned", {}, QStringLiteral("Native")), StateScreen::NotNative },
        { "revoked", stateOf("revoked", {}, {}, false), StateScreen::Disconnected },
        { "state case differs", stateOf("Assigned", {}, native), StateScreen::Disconnected },
        { "empty state", stateOf("", {}, {}, false), StateScreen::Disconnected },
    };
    for (const Case &c : cases)
        EXPECT_EQ(stateScreen(c.state), c.expected) << c.name;
}

TEST(PairingCode, SixCharactersAreSplitInTwoAndOthersShownAsTheyCame)
{
    // Length is counted in characters as a reader sees them, not in UTF-16 units: both of the last
    // two codes have seven units but six characters, so they are split after the third character.
    const std::pair<std::optional<QString>, QString> cases[] = {
        { QStringLiteral("ABC123"), QStringLiteral("ABC 123") },
        { QStringLiteral("abcdef"), QStringLiteral("abc def") },
        { QStringLiteral("ABCD1234"), QStringLiteral("ABCD1234") },
        { QStringLiteral("ABC12"), QStringLiteral("ABC12") },
        { QStringLiteral(""), QStringLiteral("") },
        { std::nullopt, QStringLiteral("") },
        // A letter with its combining accent is one character; a pair of surrogates is one too.
        { QStringLiteral("e\u0301bcdef"), QStringLiteral("e\u0301bc def") },
        { QStringLiteral("AB\U0001F600123"), QStringLiteral("AB\U0001F600 123") },
    };
    for (const auto &[code, shown] : cases)
        EXPECT_EQ(displayedPairingCode(code), shown) << code.value_or(QStringLiteral("<none>")).toStdString();
}

} // namespace
