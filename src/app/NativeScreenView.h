#pragma once

#include "app/ScaledScreenWidget.h"
#include "board/deck/DeckPlayer.h"
#include "player/NativeScreen.h"
#include "renderer/Renderer.h"

#include <QSet>
#include <memory>

namespace vorn {

class PlayerModel;
class RenderHost;

// The native form's screen: draws the state that its NativeScreen's loops and live sessions
// fill, and takes the keys and clicks of a live session. Its loops start when it is first shown.
// An assigned native deck plays in a card player that lasts while the screen keeps showing it,
// so that its position and pause survive each new deck.
class NativeScreenView : public ScaledScreenWidget
{
    Q_OBJECT

public:
    NativeScreenView(PlayerModel &model, const DevicePreset &preset, QWidget *parent = nullptr);

    void setPreset(const DevicePreset &preset) override;
    void setScale(double scale) override;

    NativeScreen &screen() { return m_screen; }
    // The live surface holds the keyboard focus.
    bool focused() const { return m_focused; }
    // The tree on show, laid out at the preset's size the last time it was drawn.
    RenderHost &host() const { return *m_host; }

    // The drawing of a state: black, the live view or the state screen, and the error dot.
    View content(const NativeScreenState &state);
    // The card player on screen, if any.
    DeckPlayer *player() const { return m_player.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    View liveSurface(const Deck::Live &live, const std::optional<LiveDrawing> &drawing);
    void stateChanged();
    void focusLiveSurface();
    // Whether the screen on show acts on this key.
    bool takesKey(int key) const;
    void updatePlayer();
    // A live session's pictures keep what they show from one drawing to the next.
    void updateLivePictures();

    Clock &m_clock;
    NativeScreen m_screen;
    std::unique_ptr<DeckPlayer> m_player;
    std::shared_ptr<RemoteImageStates> m_livePictures;
    RenderHost *m_host;
    // Keys whose press the live surface took, until they are released.
    QSet<int> m_heldLiveKeys;
    bool m_focused = false;
    bool m_started = false;
};

} // namespace vorn
