#include "board/image/ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace vorn {

QImage decodeThumbnail(const QByteArray &bytes, int maxPixels, qint64 maxSourcePixels)
{
    if (maxPixels < 1)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize source = reader.size();
    if (source.isEmpty() || qint64(source.width()) * source.height() > maxSourcePixels)
        return {};
    // The orientation transform only swaps the sides, so the longer side is known before it.
    if (std::max(source.width(), source.height()) > maxPixels) {
        QSize target = source.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio);
        reader.setScaledSize(target.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace vorn
