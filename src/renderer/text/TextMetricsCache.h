#pragma once

#include "renderer/text/RecentlyUsedCache.h"
#include "renderer/text/TextMetrics.h"

#include <cstddef>
#include <memory>

namespace vorn {

// Shaped texts kept for their next callers within a budget of the bytes they weigh, those used
// least recently dropped first; a text too large for it alone is shaped for its caller only. A
// kept text weighs more as it keeps the lines of more widths, and is weighed again each time.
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
    std::size_t bytes() const { return m_kept->bytes(); }
    std::size_t size() const { return m_kept->size(); }

private:
    using Kept = RecentlyUsedCache<std::shared_ptr<const TextMetrics>>;
    // Shared with the weight observers of the texts, which may outlive the cache in the trees
    // that hold them.
    std::shared_ptr<Kept> m_kept;
};

// The process's shaped text: TextMetricsCache::process().metrics().
std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough);

} // namespace vorn
