#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QtEndian>

// Pictures made in the test rather than stored: large ones would swell the repository, and
// made ones say what they hold. Only tests that link Qt Gui include this header.
namespace vorn::test {

// A picture of `size` in one colour, encoded as `format` ("png", "jpeg", "bmp", ...).
inline QByteArray encodedPicture(QSize size, const char *format, QColor colour = Qt::darkCyan)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG of 16 × 16 pixels whose header announces `size`, its checksum mended so that readers
// believe it.
inline QByteArray pngAnnouncing(QSize size)
{
    QByteArray png = encodedPicture(QSize(16, 16), "png");
    // After the 8-byte signature: the header chunk's length, "IHDR", width, height, ...; its
    // CRC-32 covers the type and the 13 bytes of data.
    qToBigEndian(quint32(size.width()), png.data() + 16);
    qToBigEndian(quint32(size.height()), png.data() + 20);
    quint32 crc = 0xFFFFFFFF;
    for (char byte : QByteArrayView(png).sliced(12, 17)) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    qToBigEndian(~crc, png.data() + 29);
    return png;
}

} // namespace vorn::test
