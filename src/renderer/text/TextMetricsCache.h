#pragma once

#include "renderer/text/TextMetrics.h"

#include <cstddef>
#include <memory>

namespace vorn {

// Shaped texts for their callers. A text that any caller still holds is found again, so that the
// screen on show owns its texts and a screen built afresh over them shapes none of them again;
// besides, the cache keeps texts for later screens within a budget of the bytes they weigh, those
// used least recently dropped first. A kept text weighs more as it keeps the lines of more widths,
// and is weighed again each time; one too large for the budget alone is not kept for later.
// Shared by the threads of the process.
class TextMetricsCache
{
public:
    explicit TextMetricsCache(std::size_t budget);
    ~TextMetricsCache();

    // The cache that every tree of the process shares, within keptTextMetricsBudget: a screen
    // drawn again from a fresh tree, as the card player and the live canvas do on every change,
    // finds its texts shaped already.
    static TextMetricsCache &process();

    std::shared_ptr<const TextMetrics> metrics(
        const AttributedText &text, const QFont &font, bool strikethrough);

    // What the texts kept for later weigh, their keys included, and how many they are.
    std::size_t bytes() const;
    std::size_t size() const;
    // How many of the texts made are still held, by the cache or by any caller.
    std::size_t heldCount() const;

private:
    struct Shared;
    // Shared with the texts, whose weight observers and deleters may outlive the cache in the
    // trees that hold them.
    std::shared_ptr<Shared> m_shared;
};

// The process's shaped text: TextMetricsCache::process().metrics().
std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough);

} // namespace vorn
