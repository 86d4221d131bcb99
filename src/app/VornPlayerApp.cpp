#include "app/VornPlayerApp.h"

#include "app/PlayerWindow.h"
#include "board/image/ImagePipeline.h"
#include "player/PlayerModel.h"
#include "protocol/Clock.h"

#include <QStandardPaths>

namespace vorn {

VornPlayerApp::VornPlayerApp()
    : m_stores(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/websites"),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/websites"))
{
}

VornPlayerApp::~VornPlayerApp()
{
    // The window's screens use the model; the model uses the stores below it.
    m_window.reset();
    m_model.reset();
}

PlayerModel &VornPlayerApp::model()
{
    if (!m_model) {
        m_model = std::make_unique<PlayerModel>(m_settings, m_cookies, Clock::system(), m_sounds, m_pictures);
        m_model->setWebsiteDataStores(&m_stores);
        // Pictures too large to decode would otherwise just never show.
        QObject::connect(&ImagePipeline::shared(), &ImagePipeline::refused, m_model.get(),
            [model = m_model.get()](const QString &text) { model->log(text, true); });
    }
    return *m_model;
}

void VornPlayerApp::show()
{
    if (!m_window)
        m_window = std::make_unique<PlayerWindow>(model(), m_stores);
    m_window->show();
}

} // namespace vorn
