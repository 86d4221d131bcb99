#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QSlider;

namespace vorn {

class PlayerModel;

// "Network": the simulated network, "Offline" and the delay before each deck call.
class NetworkSection : public QGroupBox
{
    Q_OBJECT

public:
    static constexpr int maxDelay = 20; // seconds

    // "Slow: 3 s before each deck call", the delay to the nearest whole second in the user's locale.
    static QString slowText(double delay);

    explicit NetworkSection(PlayerModel &model, QWidget *parent = nullptr);

    QCheckBox *offline() const { return m_offline; }
    QSlider *delay() const { return m_delay; }
    QLabel *delayLabel() const { return m_delayLabel; }

private:
    void refresh();

    PlayerModel &m_model;
    QCheckBox *m_offline;
    QLabel *m_delayLabel;
    QSlider *m_delay;
};

} // namespace vorn
