#include "protocol/SecretServiceCookieStore.h"

#include <QStringDecoder>
#include <libsecret/secret.h>

namespace vorn {

namespace {

// Items are matched by their attributes alone, so that an item someone else stored under the
// same service and account is found and replaced too.
const SecretSchema cookieSchema = {
    "com.zorvik.vorn.player.DeviceCookie",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        { "service", SECRET_SCHEMA_ATTRIBUTE_STRING },
        { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
        { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
    },
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Frees a GError when the call that set it is done with.
struct ErrorSlot
{
    GError *error = nullptr;
    ~ErrorSlot() { g_clear_error(&error); }
    GError **operator&() { return &error; }
};

// Errors that say the Secret Service is not there at all, as opposed to a refused or failed
// request: the session bus cannot be reached, or nobody serves (or can start) the service.
bool meansUnreachable(const GError *error)
{
    if (!error)
        return false;
    if (error->domain == G_IO_ERROR || error->domain == G_SPAWN_ERROR)
        return true;
    if (error->domain != G_DBUS_ERROR)
        return false;
    switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_NO_SERVER:
    case G_DBUS_ERROR_DISCONNECTED:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_FORK_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
    case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
    case G_DBUS_ERROR_SPAWN_FAILED:
    case G_DBUS_ERROR_SPAWN_SETUP_FAILED:
    case G_DBUS_ERROR_SPAWN_CONFIG_INVALID:
    case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_PERMISSIONS_INVALID:
    case G_DBUS_ERROR_SPAWN_FILE_INVALID:
    case G_DBUS_ERROR_SPAWN_NO_MEMORY:
        return true;
    default:
        return false;
    }
}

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

} // namespace

std::optional<QString> SecretServiceCookieStore::load(const QString &account)
{
    if (m_memory)
        return m_memory->load(account);
    const QByteArray accountBytes = account.toUtf8();
    ErrorSlot error;
    SecretValue *value = secret_password_lookup_binary_sync(
        &cookieSchema, nullptr, &error, "service", serviceName, "account", accountBytes.constData(), nullptr);
    if (meansUnreachable(error.error)) {
        fallBackToMemory();
        return m_memory->load(account);
    }
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar *bytes = secret_value_get(value, &length);
    std::optional<QString> cookie = decodeUtf8(bytes, length);
    secret_value_unref(value);
    return cookie;
}

void SecretServiceCookieStore::save(const QString &account, const QString &cookie)
{
    remove(account);
    if (m_memory) {
        m_memory->save(account, cookie);
        return;
    }
    const QByteArray accountBytes = account.toUtf8();
    const QByteArray cookieBytes = cookie.toUtf8();
    SecretValue *value = secret_value_new(cookieBytes.constData(), cookieBytes.size(), "text/plain");
    ErrorSlot error;
    // The Secret Service wants a label for every item; the account key tells items apart in a
    // keyring manager.
    const QByteArray label = QStringLiteral("Vorn Player device cookie (%1)").arg(account).toUtf8();
    secret_password_store_binary_sync(&cookieSchema, SECRET_COLLECTION_DEFAULT, label.constData(), value,
        nullptr, &error, "service", serviceName, "account", accountBytes.constData(), nullptr);
    secret_value_unref(value);
    if (meansUnreachable(error.error)) {
        fallBackToMemory();
        m_memory->save(account, cookie);
    }
}

void SecretServiceCookieStore::remove(const QString &account)
{
    if (m_memory) {
        m_memory->remove(account);
        return;
    }
    const QByteArray accountBytes = account.toUtf8();
    ErrorSlot error;
    secret_password_clear_sync(
        &cookieSchema, nullptr, &error, "service", serviceName, "account", accountBytes.constData(), nullptr);
    if (meansUnreachable(error.error))
        fallBackToMemory();
}

std::optional<QString> SecretServiceCookieStore::takeNotice()
{
    if (!m_memory || m_noticeTaken)
        return std::nullopt;
    m_noticeTaken = true;
    return QStringLiteral("No system keychain (Secret Service) answers; device cookies are kept in memory "
                          "until the player quits.");
}

void SecretServiceCookieStore::fallBackToMemory()
{
    if (!m_memory)
        m_memory.emplace();
}

} // namespace vorn
