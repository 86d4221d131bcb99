/*
 * Stacks the panel's sections in one column that scrolls vertically and gives them a common label
 * width. Each section gets the same model and works with it directly, so the panel passes no data
 * between them. The sections are built first, since the label pass searches the finished widget
 * tree.
 */
#include "devpanel/DeveloperPanel.h"

#include "devpanel/CommandsSection.h"
#include "devpanel/DeviceSection.h"
#include "devpanel/LogSection.h"
#include "devpanel/NetworkSection.h"
#include "devpanel/NowSection.h"
#include "devpanel/ReportsSection.h"
#include "devpanel/SendSection.h"
#include "devpanel/ServerSection.h"
#include "devpanel/WheelGuard.h"

#include <QFormLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vorn {

DeveloperPanel::DeveloperPanel(PlayerModel &model, QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // The body follows the width of the scroll area, which matters because the horizontal scroll
    // bar is turned off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    m_device = new DeviceSection(model, body);
    m_reports = new ReportsSection(model, body);
    m_server = new ServerSection(model, body);
    m_network = new NetworkSection(model, body);
    m_now = new NowSection(model, body);
    m_commands = new CommandsSection(model, body);
    m_send = new SendSection(model, body);
    m_log = new LogSection(model, body);
    // The order of this list is the order from top to bottom.
    for (QWidget *section : std::initializer_list<QWidget *> {
             m_device, m_reports, m_server, m_network, m_now, m_commands, m_send, m_log })
        column->addWidget(section);
    scroll->setWidget(body);
    alignLabels(body);
    WheelGuard::guard(body);
}

// Works in two passes, as the widest label is known only after all forms were read: labels 40, 72
// and 55 wide all get a minimum of 72. It runs once, so a form row added later is not aligned.
void DeveloperPanel::alignLabels(QWidget *body)
{
    // One label column for every section, so that their fields line up.
    QList<QWidget *> labels;
    int widest = 0;
    for (QFormLayout *form : body->findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            // A row that spans both columns, like the note in DeviceSection, has no label item and
            // is skipped.
            QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole);
            if (item && item->widget()) {
                labels.append(item->widget());
                widest = std::max(widest, item->widget()->sizeHint().width());
            }
        }
    }
    for (QWidget *label : labels)
        label->setMinimumWidth(widest);
}

} // namespace vorn
