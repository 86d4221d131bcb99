#include "renderer/text/TextMetricsCache.h"

#include "renderer/text/KeptTextBudget.h"
#include "renderer/text/TextKey.h"

namespace vorn {

TextMetricsCache::TextMetricsCache(std::size_t budget)
    : m_kept(budget)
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
    if (std::optional<std::shared_ptr<const TextMetrics>> found = m_kept.find(key))
        return *std::move(found);
    auto metrics = std::make_shared<const TextMetrics>(text, font, strikethrough);
    m_kept.insert(key, metrics, metrics->estimatedBytes());
    return metrics;
}

std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough)
{
    return TextMetricsCache::process().metrics(text, font, strikethrough);
}

} // namespace vorn
