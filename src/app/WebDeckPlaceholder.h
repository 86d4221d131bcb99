#pragma once

#include "app/StageScreen.h"

namespace vorn {

class RenderHost;

// Where the screen page of an "html" preset will show: names the preset until the web deck host
// draws the page.
class WebDeckPlaceholder : public StageScreen
{
    Q_OBJECT

public:
    WebDeckPlaceholder(const DevicePreset &preset, QWidget *parent = nullptr);

    void setPreset(const DevicePreset &preset) override;
    void setScale(double scale) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DevicePreset m_preset;
    RenderHost *m_host;
};

} // namespace vorn
