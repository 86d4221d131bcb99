#pragma once

#include "app/ScaledScreenWidget.h"
#include "protocol/DevicePreset.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace vorn {

class PlayerModel;
class WebsiteDataStoreRegistry;

// The part of the window that shows the emulated screen: the selected preset's screen scaled to
// fit, centred on black, rebuilt whenever its identity changes, and hidden under a black cover
// that a click lifts while the player sleeps.
class ScreenStage : public QWidget
{
    Q_OBJECT

public:
    // An "html" preset's page lives in its website data store from `stores`.
    ScreenStage(PlayerModel &model, WebsiteDataStoreRegistry &stores, QWidget *parent = nullptr);

    // The longest preset side a screen is drawn for. A screen is laid out at its preset's size in
    // floating point and drawn at the inverse of its scale; far beyond any real display that
    // scale comes so near zero that it can no longer be inverted.
    static constexpr double maxPresetSide = 1'000'000;

    // The smaller of the width and the height ratio (the width ratio when they are equal); none
    // for a preset without a positive size, which has no finite scale, or with a side beyond
    // maxPresetSide.
    static std::optional<double> scale(QSizeF available, QSizeF preset);
    // The scaled preset centred in the available space; empty without a scale.
    static QRectF screenRect(QSizeF available, QSizeF preset);
    // Preset id, form, server and generation joined with "|": a new text is a new screen.
    static QString identity(const DevicePreset &preset, const QUrl &server, qint64 generation);

    // The screen on show, and the cover while it is there.
    ScaledScreenWidget *screen() const { return m_screen; }
    QWidget *cover() const { return m_cover; }

    // Lifts the sleep cover, and says so in the log.
    void wake();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void presetOrKeyChanged();
    void sleepChanged();
    void placeScreen();

    PlayerModel &m_model;
    WebsiteDataStoreRegistry &m_stores;
    QString m_identity;
    QPointer<ScaledScreenWidget> m_screen;
    QWidget *m_cover;
};

} // namespace vorn
