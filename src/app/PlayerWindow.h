#pragma once

#include "devpanel/DeveloperPanel.h"

#include <QMainWindow>
#include <QPointer>
#include <qcoro/qcorotask.h>

class QAction;
class QFrame;
class QToolBar;

namespace vorn {

class ApplicationMenu;
class PlayerModel;
class ScreenMenu;
class ScreenStage;
class WebsiteDataStoreRegistry;

// The player's one window: the stage and, while the panel is shown and demo mode is off, a
// divider and the developer panel beside it; the player's menu with Quit, the "Screen" menu and the
// panel button. Demo mode
// shows the stage alone, full screen; Escape leaves it. Every switch is a flag of the model.
// Closing the window, which quits the player, waits until the keychain holds the newest identity
// of the page, for a few seconds at most.
class PlayerWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 400;

    PlayerWindow(PlayerModel &model, WebsiteDataStoreRegistry &stores, QWidget *parent = nullptr);

    ScreenStage *stage() const { return m_stage; }
    ApplicationMenu *applicationMenu() const { return m_applicationMenu; }
    ScreenMenu *screenMenu() const { return m_menu; }
    QAction *panelButton() const { return m_panelButton; }
    // The panel while it is in the window.
    DeveloperPanel *panel() const { return m_panel; }

    // Leaves demo mode; nothing outside it.
    void exitDemo();
    // Takes the active window, or the first window when none is active, full screen or out of it
    // to match `demo`, when it is not so already.
    static void matchFullScreen(bool demo);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Closing {
        No,
        // Until the model has kept the identities.
        Waiting,
        // The next close event closes the window.
        Now,
    };

    static QCoro::Task<void> closeOnceKept(QPointer<PlayerWindow> self);
    void updateContent();
    void updatePanelButton();
    void demoChanged();

    PlayerModel &m_model;
    ScreenStage *m_stage;
    QFrame *m_divider;
    QPointer<DeveloperPanel> m_panel;
    ApplicationMenu *m_applicationMenu;
    ScreenMenu *m_menu;
    QToolBar *m_toolBar;
    QAction *m_panelButton;
    Closing m_closing = Closing::No;
};

} // namespace vorn
