/*
 * Shows the selected device preset in a form and writes the user's changes back to it. Picks and
 * the entered module list go to the model, whose signals then call refresh, which refills the
 * pickers, the note, the size and the engine field. The modules field is kept out of refresh
 * because it may hold text not yet entered. It is refilled only on a change of selection, after
 * its own text was applied, or when a caller asks for it.
 */
#include "devpanel/DeviceSection.h"

#include "devpanel/EngineField.h"
#include "devpanel/PanelText.h"
#include "devpanel/PresetEdit.h"
#include "devpanel/SizeRow.h"
#include "protocol/DeviceReport.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace vorn {

namespace {

QString formLabel(DrawForm form)
{
    return form == DrawForm::Native ? QStringLiteral("Native") : QStringLiteral("HTML deck");
}

// Selects the entry standing for `value` without telling anyone: only the user's picks write.
void showChoice(QComboBox *picker, const QVariant &value)
{
    // findData gives -1 for a value without an entry, which leaves the picker with nothing
    // selected.
    picker->setCurrentIndex(picker->findData(value));
}

} // namespace

DeviceSection::DeviceSection(PlayerModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("Device"), parent)
    , m_model(model)
    , m_form(new QFormLayout(this))
    , m_actsAs(new QComboBox(this))
    , m_note(plainLabel(QString(), this))
    , m_draws(new QComboBox(this))
    , m_size(new SizeRow(model, this))
    , m_input(new QComboBox(this))
    , m_modules(new QLineEdit(this))
    , m_engine(new EngineField(model, this))
{
    m_note->setFont(captionFont(font()));
    setTextColor(m_note, secondaryColor(this));
    // The enum value travels as the item's data, so a pick is read back from the data and does not
    // depend on the entry's position.
    for (DrawForm form : allDrawForms)
        m_draws->addItem(formLabel(form), int(form));
    for (ScreenInput input : allScreenInputs)
        m_input->addItem(rawValue(input), int(input));
    m_modules->setPlaceholderText(QStringLiteral("chime, screen"));

    m_form->addRow(QStringLiteral("Acts as"), m_actsAs);
    // Added without a label, the note spans both columns.
    m_form->addRow(m_note);
    m_form->addRow(QStringLiteral("Draws"), m_draws);
    m_form->addRow(QStringLiteral("Size"), m_size);
    m_form->addRow(QStringLiteral("Input"), m_input);
    m_form->addRow(QStringLiteral("Modules"), m_modules);
    m_form->addRow(QStringLiteral("Engine"), m_engine);

    connect(m_actsAs, &QComboBox::activated, this,
        [this](int index) { m_model.setSelectedID(m_actsAs->itemData(index).toString()); });
    connect(m_draws, &QComboBox::activated, this, [this](int index) {
        const auto form = DrawForm(m_draws->itemData(index).toInt());
        editPreset(m_model, [form](DevicePreset &preset) { preset.form = form; });
    });
    connect(m_input, &QComboBox::activated, this, [this](int index) {
        const auto input = ScreenInput(m_input->itemData(index).toInt());
        editPreset(m_model, [input](DevicePreset &preset) { preset.input = input; });
    });
    // Typed modules reach the preset only on Return.
    connect(m_modules, &QLineEdit::returnPressed, this, &DeviceSection::applyModules);

    // Leaves the modules alone: any preset edit, even a keystroke in the engine field, may arrive
    // here and would wipe a half-typed list.
    connect(&m_model, &PlayerModel::presetsChanged, this, &DeviceSection::refresh);
    connect(&m_model, &PlayerModel::selectedIDChanged, this, [this] {
        refresh();
        refreshModules();
    });
    refresh();
    refreshModules();
}

bool DeviceSection::engineShown() const
{
    return m_form->isRowVisible(m_engine);
}

void DeviceSection::refresh()
{
    const DevicePreset selected = m_model.preset();
    const QList<DevicePreset> &presets = m_model.presets();
    // With an unchanged count the entries are rewritten in place, so the picker is not emptied at
    // each preset edit. Renaming one of three presets resets three texts and ids; a fourth preset
    // causes a full refill.
    if (m_actsAs->count() != presets.size()) {
        m_actsAs->clear();
        for (const DevicePreset &preset : presets)
            m_actsAs->addItem(preset.name, preset.id);
    } else {
        for (int index = 0; index < presets.size(); ++index) {
            m_actsAs->setItemText(index, presets.at(index).name);
            m_actsAs->setItemData(index, presets.at(index).id);
        }
    }
    // Must follow the refill, since clear() drops the current entry and the ids are looked up in
    // the new ones.
    showChoice(m_actsAs, selected.id);
    m_note->setText(selected.note);
    showChoice(m_draws, int(selected.form));
    showChoice(m_input, int(selected.input));
    m_size->refresh();
    m_engine->refresh();
    m_form->setRowVisible(m_engine, selected.form == DrawForm::Html);
}

void DeviceSection::refreshModules()
{
    m_modules->setText(m_model.preset().modules.join(QStringLiteral(", ")));
}

// The text is parsed into a list, stored, and then shown again from the preset, joined with ", ",
// so the field displays what was really kept.
void DeviceSection::applyModules()
{
    const QStringList modules = DeviceReport::modules(m_modules->text());
    editPreset(m_model, [&](DevicePreset &preset) { preset.modules = modules; });
    refreshModules();
}

} // namespace vorn
