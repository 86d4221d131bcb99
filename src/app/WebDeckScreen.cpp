/*
 * Passes the stage's calls on to one web view that fills the widget: the preset unchanged and the
 * scale as its zoom.
 */
#include "app/WebDeckScreen.h"

#include "player/PlayerModel.h"
#include "webdeck/DeckWebView.h"

namespace vorn {

// The store id is taken from the model here only; setPreset does not look it up again.
WebDeckScreen::WebDeckScreen(
    PlayerModel &model, const DevicePreset &preset, WebsiteDataStoreRegistry &stores, QWidget *parent)
    : ScaledScreenWidget(parent)
    , m_host(new DeckWebView(model, preset, model.storeID(preset.id), stores, this))
{
}

void WebDeckScreen::setPreset(const DevicePreset &preset)
{
    m_host->setPreset(preset);
}

void WebDeckScreen::setScale(double scale)
{
    m_host->setZoom(scale);
}

void WebDeckScreen::resizeEvent(QResizeEvent *event)
{
    ScaledScreenWidget::resizeEvent(event);
    m_host->setGeometry(rect());
}

} // namespace vorn
