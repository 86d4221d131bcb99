#pragma once

#include <QByteArray>
#include <QCache>
#include <QNetworkDiskCache>
#include <QString>
#include <QUrl>
#include <optional>

namespace vorn {

// The picture downloads kept by address: recent ones in memory, all of them on disk (kept between
// runs, oldest dropped first). Only successful answers are kept, and a kept answer is used
// whatever its age: pictures are fetched again only when they fall out of the cache. Main thread.
class ResponseCache
{
public:
    static constexpr qsizetype memoryBytes = 16 * 1024 * 1024;
    static constexpr qint64 diskBytes = 256 * 1024 * 1024;

    explicit ResponseCache(const QString &directory);

    std::optional<QByteArray> find(const QUrl &url);
    void store(const QUrl &url, const QByteArray &bytes);
    void remove(const QUrl &url);

private:
    QCache<QUrl, QByteArray> m_memory;
    QNetworkDiskCache m_disk;
};

} // namespace vorn
