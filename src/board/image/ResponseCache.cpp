/*
 * Answers come from memory first and then from disk, and a disk hit is copied back into memory so
 * that the next lookup of that address needs no file.
 */
#include "board/image/ResponseCache.h"

#include <QIODevice>
#include <QNetworkCacheMetaData>
#include <memory>

namespace vorn {

ResponseCache::ResponseCache(const QString &directory)
    : m_memory(memoryBytes)
{
    m_disk.setCacheDirectory(directory);
    m_disk.setMaximumCacheSize(diskBytes);
}

std::optional<QByteArray> ResponseCache::find(const QUrl &url)
{
    if (const QByteArray *bytes = m_memory.object(url))
        return *bytes;
    const std::unique_ptr<QIODevice> stored(m_disk.data(url));
    if (!stored)
        return std::nullopt;
    QByteArray bytes = stored->readAll();
    // The memory cache owns this copy and deletes it at once when its size exceeds the whole
    // budget, so the answer returned is the local one.
    m_memory.insert(url, new QByteArray(bytes), bytes.size());
    return bytes;
}

void ResponseCache::store(const QUrl &url, const QByteArray &bytes)
{
    m_memory.insert(url, new QByteArray(bytes), bytes.size());
    QNetworkCacheMetaData metaData;
    metaData.setUrl(url);
    metaData.setSaveToDisk(true);
    QIODevice *file = m_disk.prepare(metaData);
    if (!file)
        return;
    file->write(bytes);
    m_disk.insert(file);
}

void ResponseCache::remove(const QUrl &url)
{
    m_memory.remove(url);
    m_disk.remove(url);
}

} // namespace vorn
