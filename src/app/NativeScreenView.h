#pragma once

#include "app/StageScreen.h"
#include "player/NativeScreen.h"
#include "renderer/Renderer.h"

namespace vorn {

class PlayerModel;
class RenderHost;

// The native form's screen: draws the state that its NativeScreen's loops and live sessions
// fill, and takes the keys and clicks of a live session. Its loops start when it is first shown.
class NativeScreenView : public StageScreen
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

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    View liveSurface(const Deck::Live &live, const std::optional<LiveDrawing> &drawing);
    void stateChanged();
    void focusLiveSurface();

    NativeScreen m_screen;
    RenderHost *m_host;
    bool m_focused = false;
    bool m_started = false;
};

} // namespace vorn
