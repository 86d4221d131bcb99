#include "renderer/text/TextMetricsCache.h"

#include "renderer/text/KeptTextBudget.h"
#include "renderer/text/TextKey.h"

namespace vorn {

TextMetricsCache::TextMetricsCache(std::size_t budget)
    : m_kept(std::make_shared<Kept>(budget))
{
}

TextMetricsCache &TextMetricsCache::process()
{
    static TextMetricsCache cache(keptTextMetricsBudget);
    return cache;
}

std::shared_ptr<const TextMetrics> TextMetricsCache::metrics(
    const AttributedText &text, const QFont &font, bool strikethrough)
{
    const QString key = textKey(text, font, strikethrough);
    if (std::optional<std::shared_ptr<const TextMetrics>> found = m_kept->find(key))
        return *std::move(found);
    auto metrics = std::make_shared<TextMetrics>(text, font, strikethrough);
    // Counted at no width, a text of 16,800 characters held 2.4 times its first weight, and
    // broken at 17 or at no width 3.4 times: a budget of first weights held three times its size.
    metrics->setWeightObserver([kept = std::weak_ptr(m_kept), key,
                                   weighed = std::weak_ptr<const TextMetrics>(metrics)](std::size_t bytes) {
        const std::shared_ptr<Kept> cache = kept.lock();
        const std::shared_ptr<const TextMetrics> grown = weighed.lock();
        if (cache && grown)
            cache->reweigh(key, grown, bytes);
    });
    m_kept->insert(key, metrics, metrics->estimatedBytes());
    return metrics;
}

std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough)
{
    return TextMetricsCache::process().metrics(text, font, strikethrough);
}

} // namespace vorn
