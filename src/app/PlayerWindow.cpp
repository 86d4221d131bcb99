#include "app/PlayerWindow.h"

#include "app/ApplicationMenu.h"
#include "app/ScreenMenu.h"
#include "app/ScreenStage.h"
#include "devpanel/DeveloperPanel.h"
#include "player/PlayerModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>

namespace vorn {

namespace {

// A window with a panel docked on its right, drawn for the palette's text colour.
QIcon sidebarRightIcon(const QColor &ink)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 2));
    const QRectF frame(3, 6, 26, 20);
    painter.drawRoundedRect(frame, 3, 3);
    painter.drawLine(QPointF(20, 6), QPointF(20, 26));
    painter.fillRect(QRectF(20, 7, 8, 18), QColor(ink.red(), ink.green(), ink.blue(), 90));
    return QIcon(pixmap);
}

} // namespace

PlayerWindow::PlayerWindow(PlayerModel &model, WebsiteDataStoreRegistry &stores, QWidget *parent)
    : QMainWindow(parent)
    , m_model(model)
{
    setWindowTitle(QStringLiteral("Vorn Player"));
    setObjectName(QStringLiteral("player"));
    setMinimumSize(640, 400);
    resize(1400, 820);
    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_stage = new ScreenStage(m_model, stores, content);
    row->addWidget(m_stage, 1);
    m_divider = new QFrame(content);
    m_divider->setFrameShape(QFrame::VLine);
    row->addWidget(m_divider);
    setCentralWidget(content);

    m_applicationMenu = new ApplicationMenu(this);
    menuBar()->addMenu(m_applicationMenu);
    m_menu = new ScreenMenu(m_model, this);
    menuBar()->addMenu(m_menu);
    // The keys keep working while the menu bar is hidden in demo mode.
    addActions(m_applicationMenu->actions());
    addActions(m_menu->actions());

    m_toolBar = addToolBar(QStringLiteral("Panel"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_panelButton = m_toolBar->addAction(sidebarRightIcon(palette().color(QPalette::WindowText)), QString(),
        this, [this] { m_model.setPanelShown(!m_model.panelShown()); });

    connect(&m_model, &PlayerModel::panelShownChanged, this, [this] {
        updatePanelButton();
        updateContent();
    });
    connect(&m_model, &PlayerModel::demoChanged, this, &PlayerWindow::demoChanged);
    updatePanelButton();
    updateContent();
}

void PlayerWindow::updatePanelButton()
{
    const QString key = ScreenMenu::panelShortcut().toString(QKeySequence::NativeText);
    const bool shown = m_model.panelShown();
    m_panelButton->setText(shown ? QStringLiteral("Hide Panel") : QStringLiteral("Show Panel"));
    m_panelButton->setToolTip(
        (shown ? QStringLiteral("Hide the developer panel (") : QStringLiteral("Show the developer panel ("))
        + key + QLatin1Char(')'));
}

void PlayerWindow::updateContent()
{
    const bool demo = m_model.demo();
    // The screen alone fills the display in demo mode, as a full-screen window hides its bars.
    menuBar()->setVisible(!demo);
    m_toolBar->setVisible(!demo);
    const bool withPanel = m_model.panelShown() && !demo;
    m_divider->setVisible(withPanel);
    if (withPanel == bool(m_panel))
        return;
    if (withPanel) {
        // Made afresh each time it comes back, so its own inputs start anew.
        m_panel = new DeveloperPanel(m_model, centralWidget());
        m_panel->setFixedWidth(panelWidth);
        static_cast<QHBoxLayout *>(centralWidget()->layout())->addWidget(m_panel);
    } else {
        // Later, since the panel may be what asked for its own removal.
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
}

void PlayerWindow::demoChanged()
{
    updateContent();
    matchFullScreen(m_model.demo());
}

void PlayerWindow::exitDemo()
{
    if (m_model.demo())
        m_model.setDemo(false);
}

void PlayerWindow::matchFullScreen(bool demo)
{
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *candidate : windows) {
            if (candidate->windowType() == Qt::Window) {
                window = candidate;
                break;
            }
        }
    }
    if (!window || window->isFullScreen() == demo)
        return;
    window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

void PlayerWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing == Closing::Now) {
        m_closing = Closing::No;
        QMainWindow::closeEvent(event);
        return;
    }
    // The window stays, and answers, until the newest identity is in the keychain: a renewal in
    // the page's last moments would otherwise be lost, and the screen would pair anew next time.
    event->ignore();
    if (m_closing == Closing::No) {
        m_closing = Closing::Waiting;
        closeOnceKept(QPointer(this));
    }
}

QCoro::Task<void> PlayerWindow::closeOnceKept(QPointer<PlayerWindow> self)
{
    co_await self->m_model.keepIdentities();
    if (!self)
        co_return;
    self->m_closing = Closing::Now;
    self->close();
}

void PlayerWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        exitDemo();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace vorn
