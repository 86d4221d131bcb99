#pragma once

#include <libsecret/secret.h>

namespace vorn {

// The Secret Service schema of the player's keychain items. Items are matched by their "service"
// and "account" attributes alone, so that an item someone else stored under the same service and
// account is found and replaced too.
extern const SecretSchema keychainItemSchema;

} // namespace vorn
