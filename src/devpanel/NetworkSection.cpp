/*
 * Ties a checkbox and a slider to the player's network conditions, in both directions. A change by
 * the user copies the model's conditions, alters one field and sets the whole back. The model's
 * networkChanged then leads to refresh(), which sets both controls with their signals blocked, so
 * the round ends there.
 */
#include "devpanel/NetworkSection.h"

#include "player/PlayerModel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

namespace vorn {

QString NetworkSection::slowText(double delay)
{
    return QStringLiteral("Slow: ") + QLocale().toString(delay, 'f', 0)
        + QStringLiteral(" s before each deck call");
}

NetworkSection::NetworkSection(PlayerModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("Network"), parent)
    , m_model(model)
    , m_offline(new QCheckBox(QStringLiteral("Offline"), this))
    , m_delayLabel(new QLabel(this))
    , m_delay(new QSlider(Qt::Horizontal, this))
{
    auto *form = new QFormLayout(this);
    // The range is set before refresh() runs, because a slider holds any value it is given within
    // its current range.
    m_delay->setRange(0, maxDelay);
    m_delay->setSingleStep(1);
    m_delay->setPageStep(1);
    m_delayLabel->setTextFormat(Qt::PlainText);
    form->addRow(m_offline);
    // The label is as long as the panel is wide: the slider goes under it.
    form->addRow(m_delayLabel);
    form->addRow(m_delay);

    connect(m_offline, &QCheckBox::toggled, this, [this](bool offline) {
        // Read anew at each change, so that setting one field keeps the other as the model has it.
        NetworkConditions network = m_model.network();
        network.offline = offline;
        m_model.setNetwork(network);
    });
    connect(m_delay, &QSlider::valueChanged, this, [this](int seconds) {
        NetworkConditions network = m_model.network();
        network.delay = seconds;
        m_model.setNetwork(network);
    });
    connect(&m_model, &PlayerModel::networkChanged, this, &NetworkSection::refresh);
    refresh();
}

void NetworkSection::refresh()
{
    const NetworkConditions network = m_model.network();
    // Shown, not written back: the model already holds these values.
    const QSignalBlocker quietBox(m_offline);
    const QSignalBlocker quietSlider(m_delay);
    m_offline->setChecked(network.offline);
    // NaN passes through clamp and cannot be rounded, so a delay that is not finite puts the
    // slider at 0. Otherwise 25.0 stops at 20 and 2.6 becomes 3.
    const double delay = std::isfinite(network.delay) ? std::clamp(network.delay, 0.0, double(maxDelay)) : 0;
    m_delay->setValue(int(std::lround(delay)));
    // The label takes the delay unclamped: at 25 the slider stands at 20 and the label says 25 s.
    m_delayLabel->setText(slowText(network.delay));
}

} // namespace vorn
