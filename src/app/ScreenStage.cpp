/*
 * Keeps one emulated screen on the stage in step with the player model. Changes of preset,
 * selection, server and generation all reach one handler, which rebuilds the screen when its
 * identity text differs and otherwise hands the new preset to the screen already there; both ways
 * end in placing it. Placing also runs on every resize and gives the screen and the sleep cover
 * the same rectangle, so sleeping and waking need only show or hide the cover.
 */
#include "app/ScreenStage.h"

#include "app/NativeScreenView.h"
#include "app/WebDeckScreen.h"
#include "player/PlayerModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace vorn {

namespace {

// Black, and takes every click on its whole rectangle; a single click wakes the screen.
class SleepCover : public QWidget
{
public:
    SleepCover(std::function<void()> tapped, QWidget *parent)
        : QWidget(parent)
        , m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("sleepCover"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::black); }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton)
            m_tapped();
    }
    // The second press of a double click is no new tap.
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    std::function<void()> m_tapped;
};

} // namespace

ScreenStage::ScreenStage(PlayerModel &model, WebsiteDataStoreRegistry &stores, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_stores(stores)
    , m_cover(new SleepCover([this] { wake(); }, this))
{
    // Promises Qt that paintEvent fills the whole widget, so nothing is erased first; a fill that
    // left a gap would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_model, &PlayerModel::presetsChanged, this, &ScreenStage::presetOrKeyChanged);
    connect(&m_model, &PlayerModel::selectedIDChanged, this, &ScreenStage::presetOrKeyChanged);
    connect(&m_model, &PlayerModel::serverChanged, this, &ScreenStage::presetOrKeyChanged);
    connect(&m_model, &PlayerModel::generationChanged, this, &ScreenStage::presetOrKeyChanged);
    connect(&m_model, &PlayerModel::asleepChanged, this, &ScreenStage::sleepChanged);
    // No signal has fired yet, so the first screen is built by hand. The cover must exist by now,
    // since this call raises and places it.
    presetOrKeyChanged();
    sleepChanged();
}

// The negated comparisons also turn away NaN sides. With 1920x1080 available and a 1280x800 preset
// the ratios are 1.5 and 1.35, so the scale is 1.35.
std::optional<double> ScreenStage::scale(QSizeF available, QSizeF preset)
{
    if (!(preset.width() > 0) || !(preset.height() > 0) || preset.width() > maxPresetSide
        || preset.height() > maxPresetSide)
        return std::nullopt;
    const double byWidth = available.width() / preset.width();
    const double byHeight = available.height() / preset.height();
    return byHeight < byWidth ? byHeight : byWidth;
}

QRectF ScreenStage::screenRect(QSizeF available, QSizeF preset)
{
    const std::optional<double> s = scale(available, preset);
    if (!s)
        return {};
    // At scale 1.35 a 1280x800 preset becomes 1728x1080; in 1920x1080 that leaves 96 on the left
    // and right and 0 above and below.
    const QSizeF scaled = preset * *s;
    return QRectF(
        QPointF((available.width() - scaled.width()) / 2, (available.height() - scaled.height()) / 2),
        scaled);
}

QString ScreenStage::identity(const DevicePreset &preset, const QUrl &server, qint64 generation)
{
    return preset.id + QLatin1Char('|') + rawValue(preset.form) + QLatin1Char('|') + server.toString()
        + QLatin1Char('|') + QString::number(generation);
}

void ScreenStage::wake()
{
    m_model.setAsleep(false);
    m_model.log(QStringLiteral("Woken by a click."));
}

void ScreenStage::presetOrKeyChanged()
{
    const DevicePreset preset = m_model.preset();
    const QString next = identity(preset, m_model.server(), m_model.generation());
    // The pointer is null before the first build, and would be if the screen were deleted
    // elsewhere; either forces a build even when the identity is unchanged.
    if (next != m_identity || !m_screen) {
        m_identity = next;
        // Deleted at once, so the old screen's loops end before the new one's start.
        delete m_screen;
        if (preset.form == DrawForm::Native)
            m_screen = new NativeScreenView(m_model, preset, this);
        else
            m_screen = new WebDeckScreen(m_model, preset, m_stores, this);
        // A new child widget is stacked above its siblings, so without this the screen would cover
        // the sleep cover.
        m_cover->raise();
    } else {
        // The identity leaves out the preset's size and name, so a change to those arrives here
        // and keeps the running screen.
        m_screen->setPreset(preset);
    }
    placeScreen();
}

void ScreenStage::sleepChanged()
{
    m_cover->setVisible(m_model.asleep());
}

void ScreenStage::placeScreen()
{
    const DevicePreset preset = m_model.preset();
    const QSizeF pixels(double(preset.width), double(preset.height));
    const std::optional<double> s = scale(QSizeF(size()), pixels);
    const QRect area = screenRect(QSizeF(size()), pixels).toRect();
    // A stage with a zero side gives scale 0, and a very small area can round to an empty
    // rectangle; the screen is hidden then.
    if (s && *s > 0 && std::isfinite(*s) && !area.isEmpty()) {
        m_screen->setScale(*s);
        m_screen->setGeometry(area);
        m_screen->show();
    } else {
        m_screen->hide();
    }
    m_cover->setGeometry(area);
}

void ScreenStage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void ScreenStage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeScreen();
}

} // namespace vorn
