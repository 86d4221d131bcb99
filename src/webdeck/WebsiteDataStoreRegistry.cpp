#include "webdeck/WebsiteDataStoreRegistry.h"

#include "webdeck/PageCookies.h"
#include "webdeck/StoreRequests.h"

#include <QDir>
#include <QTimer>
#include <QWebEngineProfile>

namespace vorn {

namespace {

using namespace std::chrono_literals;

// The engine finishes writing a store it has let go of on threads of its own, with no word when
// it is done; a removal is tried this often, this far apart.
constexpr int folderAttempts = 20;
constexpr auto folderRetry = 500ms;

QString folderName(QUuid id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

WebsiteDataStoreRegistry::WebsiteDataStoreRegistry(QString root, QString cacheRoot)
    : m_root(std::move(root))
    , m_cacheRoot(std::move(cacheRoot))
{
}

WebsiteDataStoreRegistry::~WebsiteDataStoreRegistry()
{
    for (auto store = m_stores.cbegin(); store != m_stores.cend(); ++store) {
        delete store->shared.profile;
        if (store->removed) {
            QDir(storagePath(store.key())).removeRecursively();
            QDir(cachePath(store.key())).removeRecursively();
        }
    }
}

QString WebsiteDataStoreRegistry::storagePath(QUuid id) const
{
    return m_root + QLatin1Char('/') + folderName(id);
}

QString WebsiteDataStoreRegistry::cachePath(QUuid id) const
{
    return m_cacheRoot + QLatin1Char('/') + folderName(id);
}

WebsiteDataStoreRegistry::Shared WebsiteDataStoreRegistry::acquire(QUuid id)
{
    Store &store = m_stores[id];
    if (!store.shared.profile) {
        auto *profile = new QWebEngineProfile(folderName(id));
        profile->setPersistentStoragePath(storagePath(id));
        profile->setCachePath(cachePath(id));
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        // Both go with the profile, which holds the interceptor weakly.
        store.shared.cookies = new PageCookies(*profile->cookieStore(), profile);
        store.shared.requests = new StoreRequests(profile);
        profile->setUrlRequestInterceptor(store.shared.requests);
        store.shared.profile = profile;
    }
    ++store.users;
    return store.shared;
}

void WebsiteDataStoreRegistry::release(QUuid id)
{
    const auto store = m_stores.find(id);
    if (store == m_stores.end())
        return;
    --store->users;
    if (store->users <= 0 && store->removed)
        discard(id);
}

QCoro::Task<void> WebsiteDataStoreRegistry::remove(QUuid id)
{
    const auto store = m_stores.find(id);
    if (store != m_stores.end() && store->users > 0)
        store->removed = true;
    else
        discard(id);
    co_return;
}

void WebsiteDataStoreRegistry::discard(QUuid id)
{
    if (const auto store = m_stores.find(id); store != m_stores.end()) {
        delete store->shared.profile;
        m_stores.erase(store);
    }
    removeFolders(id, folderAttempts);
}

void WebsiteDataStoreRegistry::removeFolders(QUuid id, int attemptsLeft)
{
    QDir storage(storagePath(id));
    QDir cache(cachePath(id));
    storage.removeRecursively();
    cache.removeRecursively();
    // Failures are dropped in the end: what stays behind is only disk space.
    if ((storage.exists() || cache.exists()) && attemptsLeft > 1)
        QTimer::singleShot(
            folderRetry, &m_context, [this, id, attemptsLeft] { removeFolders(id, attemptsLeft - 1); });
}

} // namespace vorn
