#pragma once

#include "protocol/MemoryCookieStore.h"

#include <optional>

namespace vorn {

// Device cookies in the desktop's keychain, through the freedesktop Secret Service: one item per
// account key in the default collection, with the attributes "service"
// ("com.zorvik.vorn.player.device") and "account" (the account key), holding the cookie as UTF-8.
// At most one item per account is kept, since a save removes before it adds.
//
// When no Secret Service can be reached at all (no session bus, nobody serving it), the store
// keeps cookies in memory for the rest of the process instead, so that the device stays paired
// until the player quits rather than pairing again at every call. It never writes a cookie
// anywhere else.
class SecretServiceCookieStore final : public DeviceCookieStore
{
public:
    static constexpr const char *serviceName = "com.zorvik.vorn.player.device";

    std::optional<QString> load(const QString &account) override;
    void save(const QString &account, const QString &cookie) override;
    void remove(const QString &account) override;

    // True once the store has fallen back to memory.
    bool usesMemory() const { return m_memory.has_value(); }
    // The notice of the fall-back to memory for the player's log, handed out once: the first call
    // after the fall-back gives it, every other call gives none.
    std::optional<QString> takeNotice();

private:
    void fallBackToMemory();

    std::optional<MemoryCookieStore> m_memory;
    bool m_noticeTaken = false;
};

} // namespace vorn
