#pragma once

#include <ostream>

namespace vorn::test {

// The keychains a test of the device's identity runs over: the player's in memory, and the
// desktop's through the Secret Service of the headless session (scripts/headless).
enum class Keychain {
    Memory,
    Desktop,
};

inline void PrintTo(Keychain keychain, std::ostream *out)
{
    *out << (keychain == Keychain::Memory ? "in memory" : "in the desktop's keychain");
}

} // namespace vorn::test
