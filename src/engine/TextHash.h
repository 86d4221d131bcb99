#pragma once

#include <QHashFunctions>
#include <QString>
#include <cstddef>

namespace vorn {

// Hashes texts for std::unordered_map, which Qt 6.4 does not provide std::hash for.
struct TextHash
{
    std::size_t operator()(const QString &text) const noexcept { return qHash(text); }
};

} // namespace vorn
