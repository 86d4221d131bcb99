#include "board/image/ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace vorn {

namespace {

using Decoded = Result<QImage, DecodeFailure>;

// A GIF is decoded onto its whole logical screen, while the reader announces the size of its
// first frame, which may be far smaller. The screen's sides are the header's bytes 6 to 9.
QSize gifScreen(const QByteArray &bytes)
{
    if (bytes.size() < 10 || !bytes.startsWith("GIF8"))
        return {};
    const auto side = [&bytes](int at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
    return QSize(side(6), side(8));
}

// `size` shrunk to fit `maxPixels` on its longer side, keeping its proportions; never a side of 0,
// which a sliver of a picture would otherwise round to.
QSize fitted(QSize size, int maxPixels)
{
    return size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool longerThan(QSize size, int maxPixels)
{
    return std::max(size.width(), size.height()) > maxPixels;
}

} // namespace

Decoded decodeThumbnail(const QByteArray &bytes, int maxPixels, DecodeBudget budget)
{
    if (maxPixels < 1)
        return Decoded::failure({});
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize announced = reader.size();
    if (announced.isEmpty())
        return Decoded::failure({});
    const QSize decodedAt = announced.expandedTo(gifScreen(bytes));
    // libjpeg decodes straight to a half, a quarter or an eighth of each side. Other readers of
    // Qt 6.4 that take a scaled size either decode the whole picture first or were not measured.
    const qint64 allowed = reader.format() == "jpeg" ? budget.scaledPixels : budget.fullSizePixels;
    if (qint64(decodedAt.width()) * decodedAt.height() > allowed)
        return Decoded::failure({ DecodeFailure::Reason::TooLarge, decodedAt });
    // The orientation transform only swaps the sides, so the longer side is known before it.
    if (longerThan(decodedAt, maxPixels))
        reader.setScaledSize(fitted(decodedAt, maxPixels));
    QImage image = reader.read();
    if (image.isNull())
        return Decoded::failure({ DecodeFailure::Reason::NotAPicture, decodedAt });
    // A decoder may give back more than it announced or ignore the size asked for; the size
    // asked for holds all the same.
    if (longerThan(image.size(), maxPixels))
        image
            = image.scaled(fitted(image.size(), maxPixels), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace vorn
