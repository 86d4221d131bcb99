/*
 * Turns the last known deck state into the drawing a native screen shows outside a live session.
 * deckStateScreen() sorts the state into one kind of screen, and stateView() switches on that kind
 * and hands a view builder the parts it needs. stateView() dereferences the optional deck and
 * native parts without testing them again, so the order of the tests in deckStateScreen() is what
 * keeps those reads valid. Nothing is kept from one call to the next.
 */
#include "app/DeckStateScreen.h"

#include "board/Board.h"
#include "renderer/Renderer.h"

#include <QTextBoundaryFinder>

namespace vorn {

namespace {

const QString productName = QStringLiteral("Vorn");

// Where each of the first `count` user-visible characters of a text ends, so that a letter with a
// combining mark counts once; fewer when the text is shorter.
QList<qsizetype> characterEnds(const QString &text, int count)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The count is tested before the finder moves, and -1 ends the loop at the end of the text. An
    // "e" with a combining accent followed by "b" gives the ends 2 and 3, in UTF-16 units.
    while (ends.size() < count && finder.toNextBoundary() != -1)
        ends.append(finder.position());
    return ends;
}

// One line of a screen of `screen` points; only as much of the text as could show there.
View line(QSizeF screen, const QString &text, double size, FontWeight weight = FontWeight::Regular,
    double opacity = 1)
{
    // The cut takes the same size as the font, so the two must change together.
    View view = Text(screenful(text, size, screen)).font(Font::system(size, weight));
    return opacity < 1 ? view.opacity(opacity) : view;
}

// A line whose wrapped lines are centred, kept `inset` from both sides.
View centredLine(QSizeF screen, const QString &text, double size, double opacity, double inset)
{
    return line(screen, text, size, FontWeight::Regular, opacity)
        .multilineTextAlignment(HorizontalAlignment::Center)
        .padding(EdgeInsets::horizontal(inset));
}

View column(std::vector<View> lines, double spacing)
{
    return VStack(std::move(lines)).spacing(spacing).alignment(HorizontalAlignment::Center);
}

View noDeckView(QSizeF screen, const std::optional<QString> &error)
{
    // Without an error the product name stands alone, since the second line is added only when
    // there is one.
    std::vector<View> lines { line(screen, productName, 72, FontWeight::Bold) };
    if (error)
        lines.push_back(line(screen, *error, 32, FontWeight::Regular, 0.6));
    return column(std::move(lines), 24);
}

View pairingView(QSizeF screen, const Deck &deck)
{
    // The sentence below carries the code ungrouped, while the large line shows it as
    // displayedPairingCode() spaces it.
    const QString code = deck.code.value_or(QString());
    return column(
        { line(screen, productName, 72, FontWeight::Bold),
            line(screen, QStringLiteral("Connect this screen"), 44, FontWeight::Regular, 0.7),
            Text(screenful(displayedPairingCode(deck.code), 160, screen))
                .font(Font::system(160, FontWeight::Semibold, FontDesign::Monospaced)),
            line(screen,
                QStringLiteral("Tell your AI: connect my Vorn screen, code ") + code + QLatin1Char('.'), 36,
                FontWeight::Regular, 0.6) },
        40);
}

View unassignedView(QSizeF screen, const Deck &deck)
{
    // A deck without an owner falls back to the product name; one without a message keeps an empty
    // second line.
    return column({ line(screen, deck.owner.value_or(productName), 72, FontWeight::Bold),
                      centredLine(screen, deck.message.value_or(QString()), 40, 0.7, 160) },
        32);
}

View kitchenView(QSizeF screen, const NativeDeck &native)
{
    return column(
        { line(screen, native.board ? native.board->name : QStringLiteral("A meal"), 80, FontWeight::Bold),
            centredLine(screen,
                QStringLiteral("Galley Mate's kitchen view is drawn by Vorn on Apple TV; Vorn "
                               "Player doesn't draw it yet."),
                36, 0.6, 200) },
        28);
}

View notNativeView(QSizeF screen, const Deck &deck)
{
    return column(
        { line(screen, deck.board ? deck.board->name : QStringLiteral("A board"), 80, FontWeight::Bold),
            line(screen, QStringLiteral("This board can't be drawn natively."), 36, FontWeight::Regular,
                0.6) },
        28);
}

} // namespace

DeckStateScreen deckStateScreen(const NativeScreenState &state)
{
    // This test comes first because the tests below read the deck, and stateView() dereferences it
    // for the pairing, unassigned and not-native screens.
    if (!state.deck)
        return DeckStateScreen::NoDeck;
    const QString &name = state.deck->state;
    if (name == QLatin1String("unclaimed"))
        return DeckStateScreen::Pairing;
    if (name == QLatin1String("unassigned"))
        return DeckStateScreen::Unassigned;
    if (name == QLatin1String("sleeping"))
        return DeckStateScreen::Sleeping;
    // An unknown state name ends here, so from this point on the deck is known to be assigned.
    if (name != QLatin1String("assigned"))
        return DeckStateScreen::Disconnected;
    // Kitchen is returned only with a native part present, which stateView() then dereferences.
    if (state.native && state.native->module == QLatin1String("galley_mate"))
        return DeckStateScreen::Kitchen;
    // A missing native part counts as not native. CardPlayer therefore implies that the part
    // exists, and NativeScreenView::updatePlayer() relies on this when it makes the player.
    if (!state.native || state.native->form != QLatin1String("native"))
        return DeckStateScreen::NotNative;
    return DeckStateScreen::CardPlayer;
}

QString displayedPairingCode(const std::optional<QString> &code)
{
    if (!code)
        return {};
    // Asks for one character more than a full code has, so that a longer code yields seven ends
    // and is told apart from one of exactly six.
    const QList<qsizetype> ends = characterEnds(*code, 7);
    if (ends.size() != 6)
        return *code;
    // Cuts at the end of the third character, not at index 3, so a combining mark stays with its
    // letter. For "abcdef" the ends are 1 to 6, ends[2] is 3 and the result is "abc def".
    return code->left(ends[2]) + QLatin1Char(' ') + code->mid(ends[2]);
}

View stateView(const NativeScreenState &state, QSizeF screen, const DeckPlayer *player)
{
    switch (deckStateScreen(state)) {
    case DeckStateScreen::NoDeck:
        return noDeckView(screen, state.error);
    case DeckStateScreen::Pairing:
        return pairingView(screen, *state.deck);
    case DeckStateScreen::Unassigned:
        return unassignedView(screen, *state.deck);
    case DeckStateScreen::Sleeping:
        // An empty view is enough, because NativeScreenView::content() lays a black rectangle
        // beneath it.
        return View();
    case DeckStateScreen::Kitchen:
        return kitchenView(screen, *state.native);
    case DeckStateScreen::NotNative:
        return notNativeView(screen, *state.deck);
    case DeckStateScreen::CardPlayer:
        return player ? player->body() : View();
    case DeckStateScreen::Disconnected:
        return Text(QStringLiteral("Disconnected")).font(Font::system(60));
    }
    return View();
}

} // namespace vorn
