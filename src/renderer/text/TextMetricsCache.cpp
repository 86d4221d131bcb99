#include "renderer/text/TextMetricsCache.h"

#include <QHash>
#include <mutex>

namespace vorn {

namespace {

// About 3 KiB a text; a screen holds a few hundred.
constexpr qsizetype capacity = 2000;

} // namespace

QString textKey(const AttributedText &text, const QFont &font, bool strikethrough)
{
    QString key = font.key() + QChar(0x1F) + (strikethrough ? QLatin1Char('s') : QLatin1Char('-'));
    for (const TextSpan &span : text.spans) {
        key += QChar(0x1F) + QString::number(span.start) + QLatin1Char(',') + QString::number(span.length)
            + QLatin1Char(',')
            + QString::number(int(span.strong) | int(span.emphasis) << 1 | int(span.code) << 2
                | int(span.strikethrough) << 3)
            + QLatin1Char(',') + span.link;
    }
    return key + QChar(0x1E) + text.text;
}

std::shared_ptr<const TextMetrics> sharedTextMetrics(
    const AttributedText &text, const QFont &font, bool strikethrough)
{
    static std::mutex lock;
    static QHash<QString, std::shared_ptr<const TextMetrics>> cache;
    const QString key = textKey(text, font, strikethrough);
    {
        std::lock_guard guard(lock);
        const auto found = cache.constFind(key);
        if (found != cache.constEnd())
            return found.value();
    }
    auto metrics = std::make_shared<const TextMetrics>(text, font, strikethrough);
    std::lock_guard guard(lock);
    if (cache.size() >= capacity)
        cache.clear();
    cache.insert(key, metrics);
    return metrics;
}

} // namespace vorn
