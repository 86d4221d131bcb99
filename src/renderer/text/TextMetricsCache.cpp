#include "renderer/text/TextMetricsCache.h"

#include "renderer/text/KeptTextBudget.h"
#include "renderer/text/RecentlyUsedCache.h"
#include "renderer/text/TextKey.h"

#include <QHash>
#include <mutex>

namespace vorn {

struct TextMetricsCache::Shared
{
    explicit Shared(std::size_t budget)
        : kept(budget)
    {
    }

    // The text made for `key` that something still holds; none once it is freed.
    std::shared_ptr<const TextMetrics> held(const QString &key)
    {
        std::lock_guard guard(lock);
        return alive.value(key).lock();
    }

    void hold(const QString &key, const std::weak_ptr<const TextMetrics> &metrics)
    {
        std::lock_guard guard(lock);
        alive.insert(key, metrics);
    }

    // Called as the text made for `key` is freed; a newer text made for it since stays.
    void forget(const QString &key)
    {
        std::lock_guard guard(lock);
        if (const auto found = alive.constFind(key); found != alive.constEnd() && found->expired())
            alive.erase(found);
    }

    RecentlyUsedCache<std::shared_ptr<const TextMetrics>> kept;
    mutable std::mutex lock;
    // Every text made and not yet freed, by key. The keys share their characters with the texts'
    // own keys, so this costs a hash slot a text.
    QHash<QString, std::weak_ptr<const TextMetrics>> alive;
};

TextMetricsCache::TextMetricsCache(std::size_t budget)
    : m_shared(std::make_shared<Shared>(budget))
{
}

TextMetricsCache::~TextMetricsCache() = default;

TextMetricsCache &TextMetricsCache::process()
{
    static TextMetricsCache cache(keptTextMetricsBudget);
    return cache;
}

std::shared_ptr<const TextMetrics> TextMetricsCache::metrics(
    const AttributedText &text, const QFont &font, bool strikethrough)
{
    const QString key = textKey(text, font, strikethrough);
    if (std::optional<std::shared_ptr<const TextMetrics>> found = m_shared->kept.find(key))
        return *std::move(found);
    // A screen built afresh finds the texts of the screen on show here, when more of them than
    // the budget holds came between two of its uses: a board of 40 rows of 16,800 characters
    // missed every text on each redraw while the least recently used went first.
    if (std::shared_ptr<const TextMetrics> held = m_shared->held(key)) {
        m_shared->kept.insert(key, held, held->estimatedBytes());
        return held;
    }
    const std::shared_ptr<TextMetrics> metrics(new TextMetrics(text, font, strikethrough),
        [shared = std::weak_ptr(m_shared), key](const TextMetrics *freed) {
            delete freed;
            if (const std::shared_ptr<Shared> cache = shared.lock())
                cache->forget(key);
        });
    // Counted at no width, a text of 16,800 characters held 2.4 times its first weight, and
    // broken at 17 or at no width 3.4 times: a budget of first weights held three times its size.
    metrics->setWeightObserver([shared = std::weak_ptr(m_shared), key,
                                   weighed = std::weak_ptr<const TextMetrics>(metrics)](std::size_t bytes) {
        const std::shared_ptr<Shared> cache = shared.lock();
        const std::shared_ptr<const TextMetrics> grown = weighed.lock();
        if (cache && grown)
            cache->kept.reweigh(key, grown, bytes);
    });
    m_shared->hold(key, metrics);
    m_shared->kept.insert(key, metrics, metrics->estimatedBytes());
    return metrics;
}

std::size_t TextMetricsCache::bytes() const
{
    return m_shared->kept.bytes();
}

std::size_t TextMetricsCache::size() const
{
    return m_shared->kept.size();
}

std::size_t TextMetricsCache::heldCount() const
{
    std::lock_guard guard(m_shared->lock);
    return std::size_t(m_shared->alive.size());
}

std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough)
{
    return TextMetricsCache::process().metrics(text, font, strikethrough);
}

} // namespace vorn
