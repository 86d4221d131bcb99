#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vorn {

// Direct access to Secret Service items by their "service" and "account" attributes, bypassing
// the stores under test: to plant items of other services or with odd data, and to count what a
// store left behind.
namespace KeychainItems {

void store(const QString &service, const QString &account, const QByteArray &data);
std::optional<QByteArray> read(const QString &service, const QString &account);
int count(const QString &service, const QString &account);
void clear(const QString &service, const QString &account);
// Makes the keyring's session collection (kept in memory, never locked) the default one, as if
// the user had just made a default keyring.
void makeSessionCollectionDefault();

} // namespace KeychainItems
} // namespace vorn
