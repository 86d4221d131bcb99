#include "board/image/ImageDecoder.h"

#include "EncodedPictures.h"
#include "Fixtures.h"
#include "board/image/ImagePipeline.h"

#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::encodedPicture;
using test::pngAnnouncing;

int longerSide(const QImage &image)
{
    return std::max(image.width(), image.height());
}

// An icon whose directory announces one 16 × 16 picture but which holds `png`: the reader
// announces the directory's size and decodes the PNG at its own.
QByteArray iconHolding(const QByteArray &png)
{
    QByteArray icon(22, '\0');
    qToLittleEndian(quint16(1), icon.data() + 2); // an icon, not a cursor
    qToLittleEndian(quint16(1), icon.data() + 4); // one picture
    icon[6] = 16; // width
    icon[7] = 16; // height
    qToLittleEndian(quint16(1), icon.data() + 10); // colour planes
    qToLittleEndian(quint16(32), icon.data() + 12); // bits per pixel
    qToLittleEndian(quint32(png.size()), icon.data() + 14);
    qToLittleEndian(quint32(icon.size()), icon.data() + 18); // where the picture starts
    return icon + png;
}

// Qt's readers allocate no picture larger than QImageReader's allocation limit (256 MB by
// default). Lowered for a test, it tells a JPEG decoded straight to a fraction of its size from one
// decoded whole and scaled afterwards.
class AllocationLimit
{
public:
    explicit AllocationLimit(int mebibytes)
        : m_before(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(mebibytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_before); }
    AllocationLimit(const AllocationLimit &) = delete;
    AllocationLimit &operator=(const AllocationLimit &) = delete;

private:
    int m_before;
};

TEST(ImageDecoderTest, CameraPhotosDecodeStraightToTheSizeAsked)
{
    // libjpeg decodes to a half, a quarter or an eighth of each side, the smallest that still
    // covers the size asked: 24 MB at most here, while the whole photos take 96 MB and more.
    const AllocationLimit limit(32);
    const struct
    {
        QSize photo;
        int asked;
        QSize decoded;
    } cases[] = {
        { { 6000, 4000 }, 880, { 880, 586 } }, // 24 megapixels, what phones take by default
        { { 8000, 6000 }, 880, { 880, 660 } }, // 48 megapixels, their full resolution
        { { 4000, 6000 }, 1920, { 1280, 1920 } },
    };
    for (const auto &c : cases) {
        const auto decoded
            = decodeThumbnail(encodedPicture(c.photo, "jpeg"), c.asked, ImagePipeline::decodeBudget);
        ASSERT_TRUE(decoded.ok()) << c.photo.width() << " × " << c.photo.height();
        EXPECT_EQ(decoded->size(), c.decoded) << c.photo.width() << " × " << c.photo.height();
    }
}

TEST(ImageDecoderTest, PicturesThatDecodeAtFullSizeAreRefusedFromTheSizeTheyAnnounce)
{
    QByteArray bitmap = encodedPicture(QSize(16, 16), "bmp");
    qToLittleEndian(qint32(5000), bitmap.data() + 18);
    qToLittleEndian(qint32(5000), bitmap.data() + 22);
    // A GIF is decoded onto its logical screen, whatever its frame's size.
    QByteArray gif = test::fixtureBytes(QStringLiteral("gif-screen3000-frame100.gif"));
    qToLittleEndian(quint16(20000), gif.data() + 6);
    qToLittleEndian(quint16(20000), gif.data() + 8);
    const struct
    {
        const char *name;
        QByteArray bytes;
        QSize announced;
    } cases[] = {
        { "a PNG as large as a camera's photo", pngAnnouncing(QSize(6000, 4000)), { 6000, 4000 } },
        { "a PNG of ten billion pixels", pngAnnouncing(QSize(100000, 100000)), { 100000, 100000 } },
        { "a bitmap of 25 megapixels", bitmap, { 5000, 5000 } },
        { "a GIF frame of 100 × 100 on a screen of 400 megapixels", gif, { 20000, 20000 } },
    };
    for (const auto &c : cases) {
        // Each holds few pixels: decoding it would fail as no picture or succeed, not be too large.
        const auto decoded = decodeThumbnail(c.bytes, 880, ImagePipeline::decodeBudget);
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_EQ(decoded.error().reason, DecodeFailure::Reason::TooLarge) << c.name;
        EXPECT_EQ(decoded.error().announced, c.announced) << c.name;
    }
}

TEST(ImageDecoderTest, TheBudgetCountsThePixelsAnnounced)
{
    const QByteArray bitmap = encodedPicture(QSize(64, 64), "bmp");
    const QByteArray photo = encodedPicture(QSize(64, 64), "jpeg");
    EXPECT_EQ(decodeThumbnail(bitmap, 32, { .fullSizePixels = 64 * 64 })->size(), QSize(32, 32));
    EXPECT_FALSE(
        decodeThumbnail(bitmap, 32, { .fullSizePixels = 64 * 64 - 1, .scaledPixels = 1 << 20 }).ok());
    EXPECT_EQ(
        decodeThumbnail(photo, 32, { .fullSizePixels = 1, .scaledPixels = 64 * 64 })->size(), QSize(32, 32));
    EXPECT_FALSE(decodeThumbnail(photo, 32, { .fullSizePixels = 1 << 20, .scaledPixels = 64 * 64 - 1 }).ok());
}

TEST(ImageDecoderTest, WhatTheDecoderGivesBackIsNoLargerThanAsked)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        int asked;
    } cases[] = {
        // Announced at their first frame's size (255 × 256, 100 × 100), decoded onto their whole
        // logical screen (65535 × 255, 3000 × 3000).
        { "a GIF screen wider than its frame",
            test::fixtureBytes(QStringLiteral("gif-screen-wider-than-frame.gif")), 440 },
        { "a GIF screen larger than its frame",
            test::fixtureBytes(QStringLiteral("gif-screen3000-frame100.gif")), 120 },
        // Announced at 16 × 16, smaller than asked, so no scaled size is asked of the reader.
        { "an icon holding a larger PNG", iconHolding(encodedPicture(QSize(300, 20), "png")), 100 },
    };
    for (const auto &c : cases) {
        const auto decoded = decodeThumbnail(c.bytes, c.asked, ImagePipeline::decodeBudget);
        ASSERT_TRUE(decoded.ok()) << c.name;
        EXPECT_EQ(longerSide(*decoded), c.asked) << c.name;
    }
}

TEST(ImageDecoderTest, SmallPicturesKeepTheirSize)
{
    EXPECT_EQ(decodeThumbnail(encodedPicture(QSize(30, 20), "png"), 880, ImagePipeline::decodeBudget)->size(),
        QSize(30, 20));
}

TEST(ImageDecoderTest, BytesThatAreNoPictureFailAsSuch)
{
    const auto decoded = decodeThumbnail("<html>not a picture</html>", 880, ImagePipeline::decodeBudget);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().reason, DecodeFailure::Reason::NotAPicture);
}

} // namespace
} // namespace vorn
