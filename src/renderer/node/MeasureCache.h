#pragma once

#include "renderer/core/Geometry.h"

#include <array>
#include <cstdint>

namespace vorn {

// One layout of a tree. A measurement belongs to the pass that made it; the next pass of the
// same tree keeps it only for a node whose environment and whose whole subtree stayed as they
// were (see Node::keepMeasurements).
struct LayoutPass
{
    std::uint64_t id = 0;
    // The tree's pass before this one; 0 for its first.
    std::uint64_t previous = 0;

    static LayoutPass next(std::uint64_t previous = 0);
};

// The measurements of one node in the current pass, by proposal. A child of a stack is asked at
// its minimum, its maximum and its share for each offer its stack gets across the axis (its
// minimum, maximum, share and placed size), so a text two stacks deep sees about 12 offers.
// A small table keyed by the proposal's hash: a lookup reads one or two slots rather than
// every entry. When the table is full a new measurement takes its home slot.
struct MeasureCache
{
    // A proposal's lengths, an unspecified one as a NaN no arithmetic produces; compared bit
    // for bit.
    struct Key
    {
        std::uint64_t width = 0;
        std::uint64_t height = 0;

        friend bool operator==(const Key &, const Key &) = default;
    };

    struct Entry
    {
        Key key;
        QSizeF size;
    };

    static constexpr int capacity = 16;

    std::uint64_t pass = 0;
    // The pass that kept the measurements of the one before rather than measuring anew.
    std::uint64_t keptInPass = 0;
    // Which slots hold a measurement of `pass`.
    std::uint16_t filled = 0;
    // How often the node's own sizing ran, over all passes; tests read it.
    int measurements = 0;
    std::array<Entry, capacity> entries;
};

// The size measured for exactly `proposal` in `pass`, or null.
const QSizeF *cachedMeasurement(
    const MeasureCache &cache, const LayoutPass &pass, const ProposedSize &proposal);
void storeMeasurement(MeasureCache &cache, const LayoutPass &pass, const ProposedSize &proposal, QSizeF size);

} // namespace vorn
