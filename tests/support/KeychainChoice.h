#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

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

// The tests of `Fixture`, which is made for one keychain, over each row of `Row` on each keychain,
// or on each keychain alone where there are no rows.
template <typename Fixture, typename Row = void>
class OnEachKeychain : public Fixture, public testing::WithParamInterface<std::tuple<Row, Keychain>>
{
protected:
    OnEachKeychain()
        : Fixture(std::get<Keychain>(this->GetParam()))
    {
    }
};

template <typename Fixture>
class OnEachKeychain<Fixture, void> : public Fixture, public testing::WithParamInterface<Keychain>
{
protected:
    OnEachKeychain()
        : Fixture(this->GetParam())
    {
    }
};

} // namespace vorn::test
