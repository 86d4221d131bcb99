/*
 * Stores and finds a node's measured sizes in a small open-addressing table. A proposal becomes a
 * bitwise key, the key picks a home slot, and probing runs on from there, wrapping at the end.
 * Lookup and store must probe in the same order. A lookup from another pass misses, and the first
 * store from another pass empties the table.
 */
#include "renderer/node/MeasureCache.h"

#include <atomic>
#include <bit>

namespace vorn {

namespace {

// A quiet NaN with a payload of its own: lengths that are NaN carry the default payload.
constexpr std::uint64_t unspecifiedLength = 0x7FF8'0000'0000'0BADULL;

std::uint64_t lengthKey(const std::optional<double> &length)
{
    // Comparing bits lets a NaN match itself; 0.0 and -0.0 become separate keys, which costs only
    // an extra measurement.
    return length ? std::bit_cast<std::uint64_t>(*length) : unspecifiedLength;
}

MeasureCache::Key keyOf(const ProposedSize &proposal)
{
    return { lengthKey(proposal.width), lengthKey(proposal.height) };
}

int homeSlot(const MeasureCache::Key &key)
{
    const std::uint64_t mixed = (key.width * 0x9E3779B97F4A7C15ULL) ^ (key.height * 0xC2B2AE3D27D4EB4FULL);
    // The top four bits give 0 to 15, which covers the table at its capacity of 16. The filled
    // mask has 16 bits as well, so a larger capacity needs both changed.
    return int(mixed >> 60) % MeasureCache::capacity;
}

bool isCacheFromPass(const MeasureCache &cache, const LayoutPass &pass)
{
    return cache.pass == pass.id;
}

} // namespace

LayoutPass LayoutPass::next(std::uint64_t previous)
{
    // Ids start at 1, which leaves 0 to mean no pass.
    static std::atomic<std::uint64_t> counter { 0 };
    return { ++counter, previous };
}

const QSizeF *cachedMeasurement(
    const MeasureCache &cache, const LayoutPass &pass, const ProposedSize &proposal)
{
    if (!isCacheFromPass(cache, pass))
        return nullptr;
    const MeasureCache::Key key = keyOf(proposal);
    const int home = homeSlot(key);
    for (int probe = 0; probe < MeasureCache::capacity; ++probe) {
        const int slot = (home + probe) % MeasureCache::capacity;
        // Slots are not freed one by one, so a free slot on the probe path proves the key is not
        // stored.
        if (!(cache.filled & (1u << slot)))
            return nullptr;
        if (cache.entries[std::size_t(slot)].key == key)
            return &cache.entries[std::size_t(slot)].size;
    }
    return nullptr;
}

void storeMeasurement(MeasureCache &cache, const LayoutPass &pass, const ProposedSize &proposal, QSizeF size)
{
    if (!isCacheFromPass(cache, pass)) {
        cache.pass = pass.id;
        cache.filled = 0;
    }
    const MeasureCache::Key key = keyOf(proposal);
    const int home = homeSlot(key);
    int slot = home;
    // This looks for a free slot and not for an equal key, so it should follow a lookup that
    // missed.
    for (int probe = 0; probe < MeasureCache::capacity; ++probe) {
        const int candidate = (home + probe) % MeasureCache::capacity;
        if (!(cache.filled & (1u << candidate))) {
            slot = candidate;
            break;
        }
    }
    cache.entries[std::size_t(slot)] = { key, size };
    cache.filled |= std::uint16_t(1u << slot);
}

} // namespace vorn
