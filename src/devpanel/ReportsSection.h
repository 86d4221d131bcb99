#pragma once

#include <QGroupBox>

namespace vorn {

class PlayerModel;
class SelectableText;

// "Reports": the two texts the device sends about itself, made afresh from the selected preset
// at each change of it, so every edit in "Device" shows here at once.
class ReportsSection : public QGroupBox
{
    Q_OBJECT

public:
    explicit ReportsSection(PlayerModel &model, QWidget *parent = nullptr);

    SelectableText *userAgent() const { return m_userAgent; }
    SelectableText *report() const { return m_report; }

private:
    void refresh();

    PlayerModel &m_model;
    SelectableText *m_userAgent;
    SelectableText *m_report;
};

} // namespace vorn
