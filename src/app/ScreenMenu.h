#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenu>

class QAction;

namespace vorn {

class PlayerModel;

// The "Screen" menu: show or hide the developer panel, enter or leave demo mode, reload the
// screen and forget the device. Its titles follow the model's flags.
//
// The keys are the desktop's counterparts of the ones the player was designed with: Command is
// Ctrl, Option is Alt and Control is Meta; demo mode also answers the desktop's own full-screen
// keys (F11, and whatever else the desktop's theme names).
class ScreenMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ScreenMenu(PlayerModel &model, QWidget *parent = nullptr);

    static QKeySequence panelShortcut();
    static QList<QKeySequence> demoShortcuts();
    static QKeySequence reloadShortcut();

    QAction *panelAction() const { return m_panel; }
    QAction *demoAction() const { return m_demo; }
    QAction *reloadAction() const { return m_reload; }
    QAction *forgetAction() const { return m_forget; }

    // Raises the generation, so the screen is built afresh and its loops restart, and logs it.
    static void reload(PlayerModel &model);

private:
    void updateTitles();

    PlayerModel &m_model;
    QAction *m_panel;
    QAction *m_demo;
    QAction *m_reload;
    QAction *m_forget;
};

} // namespace vorn
