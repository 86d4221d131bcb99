/*
 * Shows two texts computed from the selected preset. Both signals of the model lead to refresh(),
 * which asks the preset for both texts again; SelectableText ignores a text equal to the one it
 * has, so an edit that does not affect a text leaves the user's selection in it.
 */
#include "devpanel/ReportsSection.h"

#include "devpanel/PanelText.h"
#include "devpanel/SelectableText.h"
#include "player/PlayerModel.h"

#include <QFormLayout>

namespace vorn {

ReportsSection::ReportsSection(PlayerModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("Reports"), parent)
    , m_model(model)
    , m_userAgent(new SelectableText(this))
    , m_report(new SelectableText(this))
{
    auto *form = new QFormLayout(this);
    for (SelectableText *text : { m_userAgent, m_report })
        text->setFont(monospaced(captionFont(font())));
    form->addRow(QStringLiteral("User agent"), m_userAgent);
    form->addRow(QStringLiteral("Vorn-Report"), m_report);
    // Both signals are needed: an edit changes the preset under the same selected ID, and a switch
    // changes the ID without an edit.
    connect(&m_model, &PlayerModel::presetsChanged, this, &ReportsSection::refresh);
    connect(&m_model, &PlayerModel::selectedIDChanged, this, &ReportsSection::refresh);
    refresh();
}

void ReportsSection::refresh()
{
    const DevicePreset preset = m_model.preset();
    m_userAgent->setText(preset.clientToken());
    m_report->setText(preset.report());
}

} // namespace vorn
