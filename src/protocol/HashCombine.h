#pragma once

#include <cstddef>

namespace vorn {

// Folds one more hash into a running seed, in an order-dependent way: the hashes of the protocol's
// value types feed their fields through it one by one.
inline std::size_t hashCombine(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace vorn
