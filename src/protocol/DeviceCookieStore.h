#pragma once

#include <QString>
#include <optional>

namespace vorn {

// Where device cookies live: one cookie value per account key, which the callers build
// (ScreenClient::cookieKey and the web deck's own key). Calls are synchronous, made on the main
// thread, and never report a failure: a cookie that cannot be read counts as absent, and a save
// or removal that fails leaves whatever was stored.
class DeviceCookieStore
{
public:
    virtual ~DeviceCookieStore() = default;

    // The stored cookie, or none; an empty stored cookie is a stored value.
    virtual std::optional<QString> load(const QString &account) = 0;
    // Replaces whatever is stored under `account` by `cookie`.
    virtual void save(const QString &account, const QString &cookie) = 0;
    // Drops the cookie of `account`, if there is one.
    virtual void remove(const QString &account) = 0;
};

} // namespace vorn
