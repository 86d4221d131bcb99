/*
 * Hashes both colours, the same two members that equality compares.
 */
#include "definitions/ColorPair.h"

#include "definitions/Hashing.h"

namespace vorn {

std::size_t ColorPair::hash() const
{
    return hashing::values(light, dark);
}

} // namespace vorn
