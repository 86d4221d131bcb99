/*
 * Builds a menu that acts on the player model and shows its state. Triggering a switch changes
 * only the model, whose change signals lead back to updateTitles(), so the titles also follow
 * changes made elsewhere, such as by the window's panel button.
 */
#include "app/ScreenMenu.h"

#include "player/PlayerModel.h"

namespace vorn {

ScreenMenu::ScreenMenu(PlayerModel &model, QWidget *parent)
    : QMenu(QStringLiteral("Screen"), parent)
    , m_model(model)
{
    // The text stays empty until updateTitles() fills it in.
    m_panel = addAction(QString(), this, [this] { m_model.setPanelShown(!m_model.panelShown()); });
    m_panel->setShortcut(panelShortcut());
    m_demo = addAction(QString(), this, [this] { m_model.setDemo(!m_model.demo()); });
    m_demo->setShortcuts(demoShortcuts());
    addSeparator();
    m_reload = addAction(QStringLiteral("Reload"), this, [this] { reload(m_model); });
    m_reload->setShortcut(reloadShortcut());
    m_forget = addAction(QStringLiteral("Forget This Device"), this, [this] { m_model.forgetDevice(); });
    connect(&m_model, &PlayerModel::panelShownChanged, this, &ScreenMenu::updateTitles);
    connect(&m_model, &PlayerModel::demoChanged, this, &ScreenMenu::updateTitles);
    // The signals report only later changes, so the first titles need this call.
    updateTitles();
}

QKeySequence ScreenMenu::panelShortcut()
{
    // Static, so that PlayerWindow can name the same keys in its button's tooltip.
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D);
}

QList<QKeySequence> ScreenMenu::demoShortcuts()
{
    // F11 is the full-screen key of the Linux desktops; a desktop theme may name others.
    QList<QKeySequence> keys { QKeySequence(Qt::CTRL | Qt::META | Qt::Key_F), QKeySequence(Qt::Key_F11) };
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::FullScreen)) {
        // A desktop theme may list F11 itself; the test keeps such a key from appearing twice.
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

QKeySequence ScreenMenu::reloadShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_R);
}

void ScreenMenu::reload(PlayerModel &model)
{
    model.reload();
    model.log(QStringLiteral("Reloaded."));
}

void ScreenMenu::updateTitles()
{
    m_panel->setText(m_model.panelShown() ? QStringLiteral("Hide Developer Panel")
                                          : QStringLiteral("Show Developer Panel"));
    m_demo->setText(m_model.demo() ? QStringLiteral("Leave Demo Mode") : QStringLiteral("Demo Mode"));
}

} // namespace vorn
