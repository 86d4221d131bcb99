/*
 * Shows the log in a list and lets the user copy selected lines as text. LogListModel supplies the
 * rows and LogDelegate sizes and paints them, while this class sets the view up to suit rows of
 * varying height. Copying takes the full texts from the model and not the shortened ones on
 * display.
 */
#include "devpanel/LogSection.h"

#include "devpanel/LogDelegate.h"
#include "devpanel/LogListModel.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QVBoxLayout>
#include <algorithm>

namespace vorn {

LogSection::LogSection(PlayerModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("Log"), parent)
    , m_lines(new LogListModel(model, this))
    , m_view(new QListView(this))
{
    auto *column = new QVBoxLayout(this);
    m_view->setModel(m_lines);
    m_view->setItemDelegate(new LogDelegate(m_view));
    m_view->setUniformItemSizes(false);
    // A new width changes where texts wrap, so the rows are laid out again on each resize.
    m_view->setResizeMode(QListView::Adjust);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setMinimumHeight(240);
    m_view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(m_view);

    auto *copy = new QAction(QStringLiteral("Copy"), m_view);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the list has the focus, so text fields elsewhere keep their
    // own copy key.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(
        copy, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    m_view->addAction(copy);
    // The context menu is made from the view's actions, so it offers the same Copy.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString LogSection::selectedText() const
{
    QModelIndexList selected = m_view->selectionModel()->selectedRows();
    // The selection model does not promise row order, so the lines are sorted to be copied as they
    // stand in the list, from top to bottom.
    std::sort(selected.begin(), selected.end(),
        [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList texts;
    for (const QModelIndex &index : selected)
        texts.append(m_lines->fullText(index.row()));
    return texts.join(QLatin1Char('\n'));
}

} // namespace vorn
