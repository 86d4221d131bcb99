#pragma once

#include "protocol/DeviceCookieStore.h"

#include <QHash>

namespace vorn {

// Device cookies kept in memory only: for tests, and where no system keychain can be reached.
// Every call is done by the time it returns.
class MemoryCookieStore final : public DeviceCookieStore
{
public:
    QCoro::Task<std::optional<QString>> load(QString account) override;
    QCoro::Task<void> save(QString account, QString cookie) override;
    QCoro::Task<void> remove(QString account) override;

    // The same, for callers that are not coroutines.
    std::optional<QString> loadNow(const QString &account) const;
    void saveNow(const QString &account, const QString &cookie);
    void removeNow(const QString &account);

private:
    QHash<QString, QString> m_cookies;
};

} // namespace vorn
