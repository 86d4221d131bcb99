#pragma once

#include <QGroupBox>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace vorn {

class EngineField;
class PlayerModel;
class SizeRow;

// "Device": which preset the player acts as, and the selected preset's form, size, input,
// modules and engine user agent. Pickers write when the user picks, so refilling them from the
// model writes nothing back and logs nothing.
class DeviceSection : public QGroupBox
{
    Q_OBJECT

public:
    explicit DeviceSection(PlayerModel &model, QWidget *parent = nullptr);

    QComboBox *actsAs() const { return m_actsAs; }
    QLabel *note() const { return m_note; }
    QComboBox *draws() const { return m_draws; }
    SizeRow *size() const { return m_size; }
    QComboBox *input() const { return m_input; }
    QLineEdit *modules() const { return m_modules; }
    EngineField *engine() const { return m_engine; }
    // Whether the "Engine" row is shown (only for the html form).
    bool engineShown() const;

    // Fills the modules field from the selected preset, discarding what was typed.
    void refreshModules();
    // Takes the typed module list, then shows it normalised.
    void applyModules();

private:
    void refresh();

    PlayerModel &m_model;
    QFormLayout *m_form;
    QComboBox *m_actsAs;
    QLabel *m_note;
    QComboBox *m_draws;
    SizeRow *m_size;
    QComboBox *m_input;
    QLineEdit *m_modules;
    EngineField *m_engine;
};

} // namespace vorn
