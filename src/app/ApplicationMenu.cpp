/*
 * Fills the menu with a single Quit item, whose shortcut and menu role follow the platform through
 * Qt.
 */
#include "app/ApplicationMenu.h"

#include <QApplication>

namespace vorn {

ApplicationMenu::ApplicationMenu(QWidget *parent)
    : QMenu(QStringLiteral("Vorn Player"), parent)
{
    m_quit = addAction(QStringLiteral("Quit"), this, [] { QApplication::closeAllWindows(); });
    m_quit->setShortcut(QKeySequence::Quit);
    m_quit->setMenuRole(QAction::QuitRole);
}

} // namespace vorn
