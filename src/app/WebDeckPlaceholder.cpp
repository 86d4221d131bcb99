/*
 * Draws the preset's name above a fixed line of text through a render host that is kept as large
 * as the widget; a changed preset or scale goes on to that host.
 */
#include "app/WebDeckPlaceholder.h"

#include "renderer/Renderer.h"
#include "renderer/host/RenderHost.h"

namespace vorn {

WebDeckPlaceholder::WebDeckPlaceholder(const DevicePreset &preset, QWidget *parent)
    : StageScreen(parent)
    , m_preset(preset)
    , m_host(new RenderHost(this))
{
    m_host->setBackground(Qt::black);
    // The closure reads m_preset when it runs, so setPreset has to store the new preset before it
    // refreshes the host.
    m_host->setContent([this] {
        return VStack(
            { Text(m_preset.name).font(Font::system(56, FontWeight::Bold)),
                Text(QStringLiteral("The screen page shows here.")).font(Font::system(32)).opacity(0.6) })
            .spacing(24)
            .foregroundStyle(AppearanceColor(Qt::white));
    });
}

void WebDeckPlaceholder::setPreset(const DevicePreset &preset)
{
    m_preset = preset;
    m_host->refresh();
}

void WebDeckPlaceholder::setScale(double scale)
{
    m_host->setScale(scale);
}

void WebDeckPlaceholder::resizeEvent(QResizeEvent *event)
{
    StageScreen::resizeEvent(event);
    m_host->setGeometry(rect());
}

} // namespace vorn
