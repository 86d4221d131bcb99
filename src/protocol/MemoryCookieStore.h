#pragma once

#include "protocol/DeviceCookieStore.h"

#include <QHash>

namespace vorn {

// Device cookies kept in memory only: for tests, and where no system keychain can be reached.
class MemoryCookieStore final : public DeviceCookieStore
{
public:
    std::optional<QString> load(const QString &account) override;
    void save(const QString &account, const QString &cookie) override;
    void remove(const QString &account) override;

private:
    QHash<QString, QString> m_cookies;
};

} // namespace vorn
