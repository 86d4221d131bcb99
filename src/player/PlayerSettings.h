#pragma once

#include <QHash>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <QUuid>

namespace vorn {

// What the player keeps between runs: the selected preset, the server, and the website data
// store of each preset on each server host. Every assignment is written at once.
class PlayerSettings
{
public:
    // Reads nothing and writes nothing while made. `settings` must outlive this.
    explicit PlayerSettings(QSettings &settings);

    QString presetID(const QString &fallback) const;
    void setPresetID(const QString &id);
    QUrl server(const QUrl &fallback) const;
    void setServer(const QUrl &server);

    // The website data store of a preset on a server's host; made and written once, then kept.
    QUuid storeID(const QUrl &server, const QString &presetID);
    // Replaces that store with a fresh one, written at once.
    void renewStoreID(const QUrl &server, const QString &presetID);

    // The settings key of a website data store, and the keychain account of its page's cookie,
    // which is named after the store.
    static QString storeKey(const QUrl &server, const QString &presetID);
    static QString webCookieKey(const QUrl &server, const QString &presetID, const QUuid &storeID);

private:
    QSettings &m_settings;
    QHash<QString, QUuid> m_stores;
};

} // namespace vorn
