#include "protocol/SecretServiceCookieStore.h"

#include "protocol/KeychainItemSchema.h"
#include "protocol/MemoryCookieStore.h"

#include <QStringDecoder>
#include <atomic>
#include <libsecret/secret.h>

namespace vorn {

namespace {

// Frees a GError when the call that set it is done with.
struct ErrorSlot
{
    GError *error = nullptr;
    ~ErrorSlot() { g_clear_error(&error); }
    GError **operator&() { return &error; }
};

// Strict UTF-8: bytes that are not valid UTF-8 give none; a byte-order mark is kept as a character.
std::optional<QString> decodeUtf8(const char *bytes, gsize length)
{
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes, qsizetype(length)));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Makes a GLib main context of its own the worker thread's default for one keychain call, and
// runs what the call left there before it goes. GDBus releases a proxy's signal subscriptions
// through callbacks queued on the context the proxy was made in, and the worker runs no GLib
// loop: without this, every item a search returned left three allocations behind for good.
class KeychainCallContext
{
public:
    KeychainCallContext()
        : m_context(g_main_context_new())
    {
        g_main_context_push_thread_default(m_context);
    }
    ~KeychainCallContext()
    {
        while (g_main_context_iteration(m_context, FALSE)) { }
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }
    KeychainCallContext(const KeychainCallContext &) = delete;
    KeychainCallContext &operator=(const KeychainCallContext &) = delete;

private:
    GMainContext *m_context;
};

} // namespace

// The cookies in the keychain, or in memory once the keychain has failed. Used on the worker
// thread only, except for the flag of the fall-back.
class SecretServiceCookieStore::Keychain
{
public:
    Keychain()
        : m_cancel(g_cancellable_new())
    {
    }
    ~Keychain() { g_object_unref(m_cancel); }

    std::optional<QString> load(const QString &account);
    void save(const QString &account, const QString &cookie);
    void remove(const QString &account);

    bool usesMemory() const { return m_usesMemory.load(); }
    // Ends the call at work, dismissing its prompt, and every later one, as failed.
    void cancel() { g_cancellable_cancel(m_cancel); }

private:
    void fallBackToMemory() { m_usesMemory = true; }

    GCancellable *m_cancel;
    std::atomic<bool> m_usesMemory = false;
    MemoryCookieStore m_memory;
};

std::optional<QString> SecretServiceCookieStore::Keychain::load(const QString &account)
{
    if (m_usesMemory)
        return m_memory.loadNow(account);
    const QByteArray accountBytes = account.toUtf8();
    GHashTable *attributes = secret_attributes_build(
        &keychainItemSchema, "service", serviceName, "account", accountBytes.constData(), nullptr);
    ErrorSlot error;
    // Searched rather than looked up, so that an unlock prompt the user dismissed shows as an item
    // still locked instead of as no item.
    GList *items = secret_service_search_sync(nullptr, &keychainItemSchema, attributes,
        SecretSearchFlags(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), m_cancel, &error);
    g_hash_table_unref(attributes);
    std::optional<QString> cookie;
    if (error.error || (items && secret_item_get_locked(SECRET_ITEM(items->data)))) {
        fallBackToMemory();
        cookie = m_memory.loadNow(account);
    } else if (items) {
        if (SecretValue *value = secret_item_get_secret(SECRET_ITEM(items->data))) {
            gsize length = 0;
            const gchar *bytes = secret_value_get(value, &length);
            cookie = decodeUtf8(bytes, length);
            secret_value_unref(value);
        }
    }
    g_list_free_full(items, g_object_unref);
    return cookie;
}

void SecretServiceCookieStore::Keychain::save(const QString &account, const QString &cookie)
{
    remove(account);
    if (m_usesMemory) {
        m_memory.saveNow(account, cookie);
        return;
    }
    const QByteArray accountBytes = account.toUtf8();
    const QByteArray cookieBytes = cookie.toUtf8();
    SecretValue *value = secret_value_new(cookieBytes.constData(), cookieBytes.size(), "text/plain");
    ErrorSlot error;
    // The Secret Service wants a label for every item; the account key tells items apart in a
    // keyring manager.
    const QByteArray label = QStringLiteral("Vorn Player device cookie (%1)").arg(account).toUtf8();
    const bool stored
        = secret_password_store_binary_sync(&keychainItemSchema, SECRET_COLLECTION_DEFAULT, label.constData(),
            value, m_cancel, &error, "service", serviceName, "account", accountBytes.constData(), nullptr);
    secret_value_unref(value);
    // A keyring the user would not create or unlock fails the same way as one that is not there.
    if (!stored || error.error) {
        fallBackToMemory();
        m_memory.saveNow(account, cookie);
    }
}

void SecretServiceCookieStore::Keychain::remove(const QString &account)
{
    if (m_usesMemory) {
        m_memory.removeNow(account);
        return;
    }
    const QByteArray accountBytes = account.toUtf8();
    ErrorSlot error;
    secret_password_clear_sync(&keychainItemSchema, m_cancel, &error, "service", serviceName, "account",
        accountBytes.constData(), nullptr);
    if (error.error)
        fallBackToMemory();
}

SecretServiceCookieStore::SecretServiceCookieStore()
    : m_keychain(std::make_unique<Keychain>())
{
}

SecretServiceCookieStore::~SecretServiceCookieStore()
{
    // Nobody waits for the calls still queued: they end at once, in memory.
    m_keychain->cancel();
}

// The worker's calls are named rather than made as temporaries in the awaited expression: GCC 12
// destroys an argument temporary there twice.
QCoro::Task<std::optional<QString>> SecretServiceCookieStore::load(QString account)
{
    Keychain *keychain = m_keychain.get();
    const auto call = [keychain, account] {
        const KeychainCallContext context;
        return keychain->load(account);
    };
    QCoro::Task<std::optional<QString>> done = m_worker.run(call);
    co_return co_await std::move(done);
}

QCoro::Task<void> SecretServiceCookieStore::save(QString account, QString cookie)
{
    Keychain *keychain = m_keychain.get();
    const auto call = [keychain, account, cookie] {
        const KeychainCallContext context;
        keychain->save(account, cookie);
    };
    QCoro::Task<void> done = m_worker.run(call);
    co_await std::move(done);
}

QCoro::Task<void> SecretServiceCookieStore::remove(QString account)
{
    Keychain *keychain = m_keychain.get();
    const auto call = [keychain, account] {
        const KeychainCallContext context;
        keychain->remove(account);
    };
    QCoro::Task<void> done = m_worker.run(call);
    co_await std::move(done);
}

bool SecretServiceCookieStore::usesMemory() const
{
    return m_keychain->usesMemory();
}

std::optional<QString> SecretServiceCookieStore::takeNotice()
{
    if (!usesMemory() || m_noticeTaken)
        return std::nullopt;
    m_noticeTaken = true;
    return QStringLiteral("No system keychain (Secret Service) answers; device cookies are kept in memory "
                          "until the player quits.");
}

} // namespace vorn
