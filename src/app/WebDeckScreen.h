#pragma once

#include "app/ScaledScreenWidget.h"

namespace vorn {

class DeckWebView;
class PlayerModel;
class WebsiteDataStoreRegistry;

// The stage's screen of an "html" preset: the web deck host with the preset's own website data
// store, zoomed by the stage's scale so that the page lays out at the preset's size.
class WebDeckScreen : public ScaledScreenWidget
{
    Q_OBJECT

public:
    WebDeckScreen(PlayerModel &model, const DevicePreset &preset, WebsiteDataStoreRegistry &stores,
        QWidget *parent = nullptr);

    void setPreset(const DevicePreset &preset) override;
    void setScale(double scale) override;

    DeckWebView *host() const { return m_host; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DeckWebView *m_host;
};

} // namespace vorn
