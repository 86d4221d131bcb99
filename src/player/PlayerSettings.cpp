/*
 * Stores the preset and server as plain values and gives each pair of server host and preset its
 * own store id. An id is looked up in m_stores first, then in the settings, and is made and
 * written only when neither has one. Renewing overwrites both places, so they keep agreeing. The
 * cookie's account name contains the id, so a renewed store also means a new account name.
 */
#include "player/PlayerSettings.h"

namespace vorn {

namespace {

const QString presetKey = QStringLiteral("preset");
const QString serverKey = QStringLiteral("server");

// The host part of a settings key or a keychain account.
QString hostKey(const QUrl &server)
{
    // Only the host counts: one host on ports 80 and 8080 gives the same key. A URL without a host
    // gives "local".
    const QString host = server.host(QUrl::FullyEncoded);
    return host.isEmpty() ? QStringLiteral("local") : host;
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

PlayerSettings::PlayerSettings(QSettings &settings)
    : m_settings(settings)
{
}

QString PlayerSettings::presetID(const QString &fallback) const
{
    return m_settings.value(presetKey, fallback).toString();
}

void PlayerSettings::setPresetID(const QString &id)
{
    m_settings.setValue(presetKey, id);
}

QUrl PlayerSettings::server(const QUrl &fallback) const
{
    return m_settings.value(serverKey, fallback).toUrl();
}

void PlayerSettings::setServer(const QUrl &server)
{
    m_settings.setValue(serverKey, server);
}

QUuid PlayerSettings::storeID(const QUrl &server, const QString &presetID)
{
    const QString key = storeKey(server, presetID);
    if (const auto known = m_stores.constFind(key); known != m_stores.constEnd())
        return *known;
    // A missing entry and an unreadable text both parse to the null id, so either one gets a fresh
    // id.
    QUuid id = QUuid::fromString(m_settings.value(key).toString());
    if (id.isNull()) {
        id = QUuid::createUuid();
        m_settings.setValue(key, uuidText(id));
    }
    m_stores.insert(key, id);
    return id;
}

void PlayerSettings::renewStoreID(const QUrl &server, const QString &presetID)
{
    const QUuid fresh = QUuid::createUuid();
    const QString key = storeKey(server, presetID);
    m_settings.setValue(key, uuidText(fresh));
    m_stores.insert(key, fresh);
}

QString PlayerSettings::storeKey(const QUrl &server, const QString &presetID)
{
    return QStringLiteral("store.") + hostKey(server) + QLatin1Char('.') + presetID;
}

QString PlayerSettings::webCookieKey(const QUrl &server, const QString &presetID, const QUuid &storeID)
{
    return hostKey(server) + QLatin1Char('/') + presetID + QStringLiteral("/web/") + uuidText(storeID);
}

} // namespace vorn
