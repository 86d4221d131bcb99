#pragma once

#include "player/WebsiteDataStores.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

class QWebEngineProfile;

namespace vorn {

class PageCookies;
class StoreRequests;

// The web engine's persistent website data stores, one profile per store identifier, with its
// cookies and site data in a folder of its own under `root` and its cache under `cacheRoot`.
// One page uses a store at a time, and it is removed only once no page uses it any more: a profile
// deleted before its page makes the engine misbehave.
class WebsiteDataStoreRegistry final : public WebsiteDataStores
{
public:
    // What the pages of one store share, as long as the store lives.
    struct Shared
    {
        QWebEngineProfile *profile = nullptr;
        // What the store's cookie store holds. The engine tells of the cookies it keeps on disk
        // once per profile, when it first reads them, so a later page cannot list them itself.
        PageCookies *cookies = nullptr;
        // Every request of the store's page: its user agent, and the page's documents.
        StoreRequests *requests = nullptr;
    };

    WebsiteDataStoreRegistry(QString root, QString cacheRoot);
    // Every page must be gone by now.
    ~WebsiteDataStoreRegistry() override;
    WebsiteDataStoreRegistry(const WebsiteDataStoreRegistry &) = delete;
    WebsiteDataStoreRegistry &operator=(const WebsiteDataStoreRegistry &) = delete;

    // The store's shared parts, made on first use; the caller uses them until release().
    Shared acquire(QUuid id);
    // A page of the store is gone. A store removed meanwhile goes now that nothing uses it.
    void release(QUuid id);
    // Removes the store's profile and folders, at once or after its last page is gone.
    QCoro::Task<void> remove(QUuid id) override;

    QString storagePath(QUuid id) const;
    QString cachePath(QUuid id) const;

private:
    struct Store
    {
        Shared shared;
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
