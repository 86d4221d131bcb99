/*
 * Defines the libsecret schema constant that describes the player's keychain items by two text
 * attributes.
 */
#include "protocol/KeychainItemSchema.h"

namespace vorn {

// The entry with a null name ends the attribute list.
const SecretSchema keychainItemSchema = {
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

} // namespace vorn
