#pragma once

#include "player/WebsiteDataStores.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

class QWebEngineProfile;

namespace vorn {

// The web engine's persistent website data stores, one profile per store identifier, with its
// cookies and site data in a folder of its own under `root` and its cache under `cacheRoot`.
// A store is removed only once no page uses it any more: a profile deleted before its page makes
// the engine misbehave.
class WebsiteDataStoreRegistry final : public WebsiteDataStores
{
public:
    WebsiteDataStoreRegistry(QString root, QString cacheRoot);
    // Every page must be gone by now.
    ~WebsiteDataStoreRegistry() override;
    WebsiteDataStoreRegistry(const WebsiteDataStoreRegistry &) = delete;
    WebsiteDataStoreRegistry &operator=(const WebsiteDataStoreRegistry &) = delete;

    // The store's profile, made on first use; the caller uses it until release().
    QWebEngineProfile *acquire(QUuid id);
    // A page of the store is gone. A store removed meanwhile goes now that nothing uses it.
    void release(QUuid id);
    // Removes the store's profile and folders, at once or after its last page is gone.
    QCoro::Task<void> remove(QUuid id) override;

    QString storagePath(QUuid id) const;
    QString cachePath(QUuid id) const;

private:
    struct Store
    {
        QWebEngineProfile *profile = nullptr;
        int users = 0;
        bool removed = false;
    };

    void discard(QUuid id);
    // Removes the store's folders; tries again for a while when the engine, still shutting the
    // store down, wrote into them meanwhile.
    void removeFolders(QUuid id, int attemptsLeft);

    QString m_root;
    QString m_cacheRoot;
    QHash<QUuid, Store> m_stores;
    // The later attempts of removeFolders() end with it.
    QObject m_context;
};

} // namespace vorn
