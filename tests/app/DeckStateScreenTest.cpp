#include "app/DeckStateScreen.h"

#include "board/Board.h"
#include "renderer/Renderer.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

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

TEST(DeckStateScreenChoice, FollowsTheDeckStateAndTestsTheModuleBeforeTheForm)
{
    const QString native = QStringLiteral("native");
    const QString kitchen = QStringLiteral("galley_mate");
    struct Case
    {
        const char *name;
        NativeScreenState state;
        DeckStateScreen expected;
    };
    const Case cases[] = {
        { "no deck", {}, DeckStateScreen::NoDeck },
        { "unclaimed", stateOf("unclaimed", {}, {}, false), DeckStateScreen::Pairing },
        { "unassigned", stateOf("unassigned", {}, {}, false), DeckStateScreen::Unassigned },
        { "sleeping", stateOf("sleeping", {}, {}, false), DeckStateScreen::Sleeping },
        { "kitchen drawn natively", stateOf("assigned", kitchen, native), DeckStateScreen::Kitchen },
        { "kitchen without form", stateOf("assigned", kitchen), DeckStateScreen::Kitchen },
        { "native", stateOf("assigned", QStringLiteral("board"), native), DeckStateScreen::CardPlayer },
        { "native without module", stateOf("assigned", {}, native), DeckStateScreen::CardPlayer },
        { "other form", stateOf("assigned", {}, QStringLiteral("html")), DeckStateScreen::NotNative },
        { "no form", stateOf("assigned"), DeckStateScreen::NotNative },
        { "not readable as native", stateOf("assigned", {}, {}, false), DeckStateScreen::NotNative },
        { "form case differs", stateOf("assigned", {}, QStringLiteral("Native")),
            DeckStateScreen::NotNative },
        { "revoked", stateOf("revoked", {}, {}, false), DeckStateScreen::Disconnected },
        { "state case differs", stateOf("Assigned", {}, native), DeckStateScreen::Disconnected },
        { "empty state", stateOf("", {}, {}, false), DeckStateScreen::Disconnected },
    };
    for (const Case &c : cases)
        EXPECT_EQ(deckStateScreen(c.state), c.expected) << c.name;
}

TEST(PairingCode, SixCharactersAreSplitInTwoAndOthersShownAsTheyCame)
{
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

TEST(Screenful, KeepsWhatAnAreaCouldShowAndCutsBetweenCharacters)
{
    // 100 × 20 points at 10 points: 50 columns of at least 2 points, 2 rows of at least 10.
    const QSizeF area(100, 20);
    const QString accented = QStringLiteral("e\u0301");
    const struct
    {
        const char *name;
        QString text;
        double fontSize;
        QSizeF area;
        QString shown;
    } cases[] = {
        { "fits", QStringLiteral("x").repeated(100), 10, area, QStringLiteral("x").repeated(100) },
        { "one more", QStringLiteral("x").repeated(101), 10, area, QStringLiteral("x").repeated(100) },
        { "huge", QStringLiteral("x").repeated(1000000), 10, area, QStringLiteral("x").repeated(100) },
        { "combining marks count once", accented.repeated(150), 10, area, accented.repeated(100) },
        { "surrogate pairs count once", QStringLiteral("\U0001F600").repeated(100), 10, area,
            QStringLiteral("\U0001F600").repeated(100) },
        { "no font size", QStringLiteral("x"), 0, area, QString() },
        { "not a number", QStringLiteral("x"), std::nan(""), area, QString() },
        { "empty area", QStringLiteral("x"), 10, QSizeF(0, 20), QString() },
        { "unbounded area", QStringLiteral("x").repeated(1000), 10, QSizeF(qInf(), 20),
            QStringLiteral("x").repeated(1000) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(screenful(c.text, c.fontSize, c.area), c.shown) << c.name;
}

// What is cut from an overlong server text could never have been seen: the screen looks the same
// as with a text that overflows it uncut.
TEST(DeckStateScreenDrawing, AnOverlongTextIsDrawnAsItsVisiblePart)
{
    const QSizeF screen(640, 360);
    NativeScreenState state = stateOf("unassigned", {}, {}, false);
    const QString words = QStringLiteral("lorem ipsum dolor ").repeated(100000);
    state.deck->message = words.left(700); // 40 points: more than fits, less than is cut
    ASSERT_EQ(screenful(*state.deck->message, 40, screen), *state.deck->message);
    const QImage overflowing = renderImage(stateView(state, screen), screen, {}, 1, Qt::black);
    state.deck->message = words;
    ASSERT_LT(screenful(words, 40, screen).size(), words.size());
    EXPECT_EQ(renderImage(stateView(state, screen), screen, {}, 1, Qt::black), overflowing);
}

} // namespace
