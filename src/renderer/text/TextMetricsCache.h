#pragma once

#include "renderer/text/RecentlyUsedCache.h"
#include "renderer/text/TextMetrics.h"

#include <cstddef>
#include <memory>

namespace vorn {

// Shaped texts kept for their next callers within a budget of the bytes they weigh, those used
// least recently dropped first; a text too large for it alone is shaped for its caller only.
// Shared by the threads of the process.
class TextMetricsCache
{
public:
    explicit TextMetricsCache(std::size_t budget);

    // The cache that every tree of the process shares, within keptTextMetricsBudget: a screen
    // drawn again from a fresh tree, as the card player and the live canvas do on every change,
    // finds its texts shaped already.
    static TextMetricsCache &process();

    std::shared_ptr<const TextMetrics> metrics(
        const AttributedText &text, const QFont &font, bool strikethrough);

    // What the texts kept weigh, their keys included.
    std::size_t bytes() const { return m_kept.bytes(); }
    std::size_t size() const { return m_kept.size(); }

private:
    RecentlyUsedCache<std::shared_ptr<const TextMetrics>> m_kept;
};

// The process's shaped text: TextMetricsCache::process().metrics().
std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough);

} // namespace vorn
