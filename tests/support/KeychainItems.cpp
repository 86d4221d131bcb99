#include "KeychainItems.h"

#include "protocol/KeychainItemSchema.h"

namespace vorn::KeychainItems {

namespace {

GHashTable *attributesOf(const QByteArray &service, const QByteArray &account)
{
    return secret_attributes_build(
        &keychainItemSchema, "service", service.constData(), "account", account.constData(), nullptr);
}

void failOn(GError *error, const char *what)
{
    if (error) {
        qFatal("%s failed: %s", what, error->message);
    }
}

} // namespace

void store(const QString &service, const QString &account, const QByteArray &data)
{
    GHashTable *attributes = attributesOf(service.toUtf8(), account.toUtf8());
    SecretValue *value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
    GError *error = nullptr;
    secret_password_storev_binary_sync(
        &keychainItemSchema, attributes, SECRET_COLLECTION_DEFAULT, "test item", value, nullptr, &error);
    failOn(error, "Storing a test item");
    secret_value_unref(value);
    g_hash_table_unref(attributes);
}

std::optional<QByteArray> read(const QString &service, const QString &account)
{
    GHashTable *attributes = attributesOf(service.toUtf8(), account.toUtf8());
    GError *error = nullptr;
    SecretValue *value
        = secret_password_lookupv_binary_sync(&keychainItemSchema, attributes, nullptr, &error);
    failOn(error, "Reading a test item");
    g_hash_table_unref(attributes);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar *bytes = secret_value_get(value, &length);
    QByteArray data(bytes, qsizetype(length));
    secret_value_unref(value);
    return data;
}

int count(const QString &service, const QString &account)
{
    // Asked of the service over D-Bus directly: libsecret's search leaks the items it builds.
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    failOn(error, "Connecting to the session bus");
    GVariantBuilder attributes;
    g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
    g_variant_builder_add(&attributes, "{ss}", "service", service.toUtf8().constData());
    g_variant_builder_add(&attributes, "{ss}", "account", account.toUtf8().constData());
    GVariant *reply = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
        "org.freedesktop.Secret.Service", "SearchItems", g_variant_new("(a{ss})", &attributes),
        G_VARIANT_TYPE("(aoao)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    failOn(error, "Searching test items");
    GVariant *unlocked = g_variant_get_child_value(reply, 0);
    GVariant *locked = g_variant_get_child_value(reply, 1);
    const int found = int(g_variant_n_children(unlocked) + g_variant_n_children(locked));
    g_variant_unref(unlocked);
    g_variant_unref(locked);
    g_variant_unref(reply);
    g_object_unref(bus);
    return found;
}

void clear(const QString &service, const QString &account)
{
    GHashTable *attributes = attributesOf(service.toUtf8(), account.toUtf8());
    GError *error = nullptr;
    secret_password_clearv_sync(&keychainItemSchema, attributes, nullptr, &error);
    failOn(error, "Clearing test items");
    g_hash_table_unref(attributes);
}

void makeSessionCollectionDefault()
{
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error);
    failOn(error, "Connecting to the Secret Service");
    GList *collections = secret_service_get_collections(service);
    SecretCollection *session = nullptr;
    for (GList *entry = collections; entry; entry = entry->next) {
        if (g_str_has_suffix(g_dbus_proxy_get_object_path(G_DBUS_PROXY(entry->data)), "/session"))
            session = SECRET_COLLECTION(entry->data);
    }
    if (!session)
        qFatal("The keyring has no session collection");
    secret_service_set_alias_sync(service, "default", session, nullptr, &error);
    failOn(error, "Making the session collection the default");
    g_list_free_full(collections, g_object_unref);
    g_object_unref(service);
}

} // namespace vorn::KeychainItems
