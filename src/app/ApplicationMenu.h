#pragma once

#include <QMenu>

class QAction;

namespace vorn {

// The player's own menu, first in the menu bar: Quit. The desktop keeps no application menu of its
// own where Quit would be; on a Mac, Qt moves the item into the one the system gives.
class ApplicationMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ApplicationMenu(QWidget *parent = nullptr);

    // Closes the windows, as the window's close button does, which quits the player once the
    // window lets itself be closed.
    QAction *quitAction() const { return m_quit; }

private:
    QAction *m_quit;
};

} // namespace vorn
