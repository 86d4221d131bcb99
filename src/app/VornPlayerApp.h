#pragma once

#include "app/CanberraSoundPlayer.h"
#include "app/LiveCanvasPicture.h"
#include "app/MemoryReport.h"
#include "protocol/SecretServiceCookieStore.h"
#include "webdeck/WebsiteDataStoreRegistry.h"

#include <QSettings>
#include <memory>

namespace vorn {

class PlayerModel;
class PlayerWindow;

// The application: the one player model over the real settings, keychain, clock, chimes and
// live picture, and the player window.
class VornPlayerApp
{
public:
    VornPlayerApp();
    ~VornPlayerApp();
    VornPlayerApp(const VornPlayerApp &) = delete;
    VornPlayerApp &operator=(const VornPlayerApp &) = delete;

    // Made the first time it is asked for, then kept for the life of the application.
    PlayerModel &model();
    // Opens the window.
    void show();

private:
    QSettings m_settings;
    SecretServiceCookieStore m_cookies;
    CanberraSoundPlayer m_sounds;
    LiveCanvasPicture m_pictures;
    // Outlives the model and the window: their pages must be gone before its profiles.
    WebsiteDataStoreRegistry m_stores;
    std::unique_ptr<PlayerModel> m_model;
    std::unique_ptr<PlayerWindow> m_window;
    MemoryReport m_memoryReport;
};

} // namespace vorn
