#pragma once

#include "protocol/DeviceCookieStore.h"
#include "protocol/SerialWorker.h"

#include <memory>
#include <optional>

namespace vorn {

// Device cookies in the desktop's keychain, through the freedesktop Secret Service: one item per
// account key in the default collection, with the attributes "service"
// ("com.zorvik.vorn.player.device") and "account" (the account key), holding the cookie as UTF-8.
// At most one item per account is kept, since a save removes before it adds.
//
// A keychain call may wait for the user (to choose a password for a new keyring, or to unlock
// one), so the calls run on a worker thread of their own, one after another in the order made,
// while the main thread goes on drawing and answering.
//
// When the keychain cannot be used (no Secret Service answers, it fails a call, or the user
// dismisses its prompt) the store keeps cookies in memory for the rest of the process instead,
// so that the device stays paired until the player quits rather than pairing again at every
// call, and the user is not asked again. It never writes a cookie anywhere else.
class SecretServiceCookieStore final : public DeviceCookieStore
{
public:
    static constexpr const char *serviceName = "com.zorvik.vorn.player.device";

    SecretServiceCookieStore();
    // Dismisses a prompt that is still open, and waits for the call at work to end.
    ~SecretServiceCookieStore() override;

    QCoro::Task<std::optional<QString>> load(QString account) override;
    QCoro::Task<void> save(QString account, QString cookie) override;
    QCoro::Task<void> remove(QString account) override;

    // True once the store has fallen back to memory.
    bool usesMemory() const;
    // The notice of the fall-back to memory for the player's log, handed out once: the first call
    // after the fall-back gives it, every other call gives none.
    std::optional<QString> takeNotice();

private:
    // The blocking keychain calls, made on the worker only.
    class Keychain;

    std::unique_ptr<Keychain> m_keychain;
    // Declared last: it is destroyed first, and waits for the calls that use the keychain.
    SerialWorker m_worker;
    bool m_noticeTaken = false;
};

} // namespace vorn
