#pragma once

#include "renderer/core/Geometry.h"

#include <array>
#include <cstdint>

namespace vorn {

// One layout of a tree. Measurements are only reused within the pass that made them, because
// a new pass may follow a change of the environment or of the tree above.
struct LayoutPass
{
    std::uint64_t id = 0;

    static LayoutPass next();
};

// The measurements of one node in the current pass, by proposal. A child of a stack is asked at
// its minimum, its maximum and its share for each offer its stack gets across the axis (its
// minimum, maximum, share and placed size), so a text two stacks deep sees about 12 offers; when
// the slots run out the oldest entry goes.
struct MeasureCache
{
    struct Entry
    {
        ProposedSize proposal;
        QSizeF size;
    };

    static constexpr int capacity = 16;

    std::uint64_t pass = 0;
    std::array<Entry, capacity> entries {};
    int count = 0;
    int next = 0;
    // How often the node's own sizing ran, over all passes; tests read it.
    int measurements = 0;
};

bool isCacheFromPass(const MeasureCache &cache, const LayoutPass &pass);
// The entry measured for exactly `proposal` in `pass`, or null.
const MeasureCache::Entry *cachedMeasurement(
    const MeasureCache &cache, const LayoutPass &pass, const ProposedSize &proposal);
void storeMeasurement(MeasureCache &cache, const LayoutPass &pass, const ProposedSize &proposal, QSizeF size);

} // namespace vorn
