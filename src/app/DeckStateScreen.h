#pragma once

#include "player/NativeScreenState.h"
#include "renderer/Renderer.h"

#include <QSizeF>
#include <QString>
#include <optional>

namespace vorn {

class DeckPlayer;

// The screens a native screen shows for its last deck, outside a live session.
enum class DeckStateScreen {
    NoDeck, // the product name and the last error
    Pairing, // the pairing code
    Unassigned, // the owner and the server's message
    Sleeping, // nothing: black
    Kitchen, // the placeholder of a kitchen board
    NotNative, // the board's name and why it is not drawn
    CardPlayer, // the board, drawn by the card player
    Disconnected, // any other deck state
};

// Which screen the state asks for. The kitchen module is tested before the form, so a kitchen
// deck shows its placeholder whatever its form.
DeckStateScreen deckStateScreen(const NativeScreenState &state);

// A code of exactly six characters as "abc def"; any other code unchanged; none as empty.
QString displayedPairingCode(const std::optional<QString> &code);

// The drawing of the chosen screen for a screen of `screen` preset pixels. Server texts are plain
// text, cut to what the screen can show. The card player screen is `player`'s drawing (nothing
// without a player).
View stateView(const NativeScreenState &state, QSizeF screen, const DeckPlayer *player = nullptr);

} // namespace vorn
