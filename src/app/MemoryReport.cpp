/*
 * Gathers memory figures from malloc and the process-wide caches and logs them once a minute. Each
 * timer tick counts a minute and calls figures(), which needs no instance and can be called by
 * itself.
 */
#include "app/MemoryReport.h"

#include "app/Logging.h"
#include "board/image/ImagePipeline.h"
#include "renderer/paint/KeptPicture.h"
#include "renderer/text/TextMetricsCache.h"

#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace vorn {

namespace {

QString megabytes(double bytes)
{
    // Divides by 1048576, so 1572864 bytes read "1.5".
    return QString::number(bytes / (1 << 20), 'f', 1);
}

// malloc's own account of its arenas, as malloc_info() writes it.
QByteArray mallocInfo()
{
    char *buffer = nullptr;
    std::size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    if (!stream)
        return {};
    malloc_info(0, stream);
    // The stream must be closed before the buffer and size are read, since closing flushes them to
    // their final values. The bytes are then copied, because the buffer is the caller's to free.
    std::fclose(stream);
    QByteArray info(buffer, qsizetype(size));
    std::free(buffer);
    return info;
}

} // namespace

MemoryReport::MemoryReport(QObject *parent)
    : QObject(parent)
{
    // Read once, here: switching the category on later does not start the timer.
    if (!lcMemory().isDebugEnabled())
        return;
    connect(&m_timer, &QTimer::timeout, this, [this] {
        ++m_minute;
        qCDebug(lcMemory).noquote() << QStringLiteral("minute=") + QString::number(m_minute) + u' '
                + figures();
    });
    m_timer.start(std::chrono::minutes(1));
}

QString MemoryReport::figures()
{
    const struct mallinfo2 heap = mallinfo2();
    const QByteArray info = mallocInfo();
    const TextMetricsCache &texts = TextMetricsCache::process();
    const KeptPictureFigures pictures = keptPictureFigures();
    const ImagePipeline &images = ImagePipeline::shared();
    // uordblks leaves out blocks that malloc maps directly, so hblkhd is added; mapped_MB is thus
    // a part of in_use_MB.
    return QStringLiteral("in_use_MB=") + megabytes(double(heap.uordblks + heap.hblkhd))
        + QStringLiteral(" free_MB=") + megabytes(double(heap.fordblks)) + QStringLiteral(" mapped_MB=")
        + megabytes(double(heap.hblkhd)) + QStringLiteral(" arenas=")
        + QString::number(info.count("<heap nr=")) + QStringLiteral(" kept_texts_MB=")
        + megabytes(double(texts.bytes())) + QStringLiteral(" kept_texts=") + QString::number(texts.size())
        + QStringLiteral(" kept_pictures_MB=") + megabytes(double(pictures.bytes))
        + QStringLiteral(" kept_pictures=") + QString::number(pictures.count) + QStringLiteral(" images_MB=")
        + megabytes(double(images.heldBytes())) + QStringLiteral(" images=")
        + QString::number(images.heldCount());
}

} // namespace vorn
