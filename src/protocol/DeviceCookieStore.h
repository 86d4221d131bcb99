#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

// Where device cookies live: one cookie value per account key, which the callers build
// (ScreenClient::cookieKey and the web deck's own key). A store may take its time, waiting on a
// keychain that asks the user, so every call is awaited; a store carries out its calls in the
// order they were made, so a load sees every save and removal made before it, awaited or not.
// Calls are made on the main thread and never report a failure: a cookie that cannot be read
// counts as absent, and a save or removal that fails leaves whatever was stored.
class DeviceCookieStore
{
public:
    virtual ~DeviceCookieStore() = default;

    // The stored cookie, or none; an empty stored cookie is a stored value.
    virtual QCoro::Task<std::optional<QString>> load(QString account) = 0;
    // Replaces whatever is stored under `account` by `cookie`.
    virtual QCoro::Task<void> save(QString account, QString cookie) = 0;
    // Drops the cookie of `account`, if there is one.
    virtual QCoro::Task<void> remove(QString account) = 0;
};

} // namespace vorn
