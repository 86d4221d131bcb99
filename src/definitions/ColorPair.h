#pragma once

#include <QString>
#include <cstddef>

namespace vorn {

// The two colours of one colour role: views draw `dark` in the dark colour scheme and `light`
// otherwise. Texts are "#" and six hexadecimal digits.
struct ColorPair
{
    QString light;
    QString dark;

    friend bool operator==(const ColorPair &, const ColorPair &) = default;
    std::size_t hash() const;
};

} // namespace vorn
