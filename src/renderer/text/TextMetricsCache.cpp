#include "renderer/text/TextMetricsCache.h"

#include "renderer/text/KeptTextBudget.h"
#include "renderer/text/RecentlyUsedCache.h"
#include "renderer/text/TextKey.h"

namespace vorn {

std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough)
{
    static RecentlyUsedCache<std::shared_ptr<const TextMetrics>> kept(keptTextMetricsBudget);
    const QString key = textKey(text, font, strikethrough);
    if (std::optional<std::shared_ptr<const TextMetrics>> found = kept.find(key))
        return *std::move(found);
    auto metrics = std::make_shared<const TextMetrics>(text, font, strikethrough);
    kept.insert(key, metrics, metrics->estimatedBytes());
    return metrics;
}

} // namespace vorn
