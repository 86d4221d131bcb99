#include "renderer/node/MeasureCache.h"

#include <atomic>

namespace vorn {

LayoutPass LayoutPass::next()
{
    static std::atomic<std::uint64_t> counter { 0 };
    return { ++counter };
}

bool isCacheFromPass(const MeasureCache &cache, const LayoutPass &pass)
{
    return cache.pass == pass.id;
}

const MeasureCache::Entry *cachedMeasurement(
    const MeasureCache &cache, const LayoutPass &pass, const ProposedSize &proposal)
{
    if (!isCacheFromPass(cache, pass))
        return nullptr;
    for (int i = 0; i < cache.count; ++i) {
        if (cache.entries[i].proposal == proposal)
            return &cache.entries[i];
    }
    return nullptr;
}

void storeMeasurement(MeasureCache &cache, const LayoutPass &pass, const ProposedSize &proposal, QSizeF size)
{
    if (!isCacheFromPass(cache, pass)) {
        cache.pass = pass.id;
        cache.count = 0;
        cache.next = 0;
    }
    cache.entries[cache.next] = { proposal, size };
    cache.next = (cache.next + 1) % MeasureCache::capacity;
    if (cache.count < MeasureCache::capacity)
        ++cache.count;
}

} // namespace vorn
