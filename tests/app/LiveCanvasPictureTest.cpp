/*
 * Checks the picture of a live session at two levels. JPEG bytes from LiveCanvasPicture are
 * decoded again to read their real format and size, while pixel colours are read from the
 * LiveCanvas image, where no lossy encoding blurs them. A size that can't be drawn gives an empty
 * optional from the first and a null image from the second.
 */
#include "app/LiveCanvasPicture.h"

#include "board/Board.h"
#include "definitions/LiveDrawing.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct Decoded
{
    QByteArray format;
    QImage image;
};

Decoded decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is asked for before read(): once the image has been read, QImageReader may report
    // an empty format.
    Decoded result { reader.format(), {} };
    result.image = reader.read();
    return result;
}

TEST(LiveCanvasPicture, IsAJpegOfThePresetsPixelSize)
{
    LiveCanvasPicture pictures;
    for (const QSize size : { QSize(1280, 800), QSize(1920, 1080), QSize(300, 900) }) {
        const std::optional<QByteArray> jpeg = pictures.jpeg(std::nullopt, QStringLiteral("Ada"), size);
        ASSERT_TRUE(jpeg.has_value()) << size.width();
        const Decoded decoded = decode(*jpeg);
        EXPECT_EQ(decoded.format, QByteArray("jpeg"));
        EXPECT_EQ(decoded.image.size(), size);
    }
}

TEST(LiveCanvasPicture, PaintsTheNearlyBlackBackgroundOverTheWholePicture)
{
    // A tall picture: the 640 × 360 stage is scaled to 300 × 168.75 and centred vertically; the
    // background fills the rest too.
    const QImage image = LiveCanvas { std::nullopt, QStringLiteral("Ada"), QSizeF(300, 900) }.image();
    ASSERT_EQ(image.size(), QSize(300, 900));
    // 0.06 × 255 is 15.3, hence 15. Row 450 crosses the stage and row 100 lies above it, since the
    // stage spans about 366 to 534.
    EXPECT_EQ(image.pixelColor(5, 450), QColor(15, 15, 15)); // grey level 0.06
    EXPECT_EQ(image.pixelColor(5, 100), QColor(15, 15, 15));
    // "Connected to Ada." is drawn lighter somewhere on the stage's middle line.
    bool lighter = false;
    // The whole row is searched because the place of the glyphs depends on the font.
    for (int x = 0; x < 300; ++x)
        lighter = lighter || image.pixelColor(x, 450).lightness() > 40;
    EXPECT_TRUE(lighter);
}

TEST(LiveCanvasPicture, RefusesEmptyAndOversizedPictures)
{
    LiveCanvasPicture pictures;
    for (const QSize size : { QSize(0, 800), QSize(1280, -1), QSize(16385, 10), QSize(10, 16385) })
        EXPECT_FALSE(pictures.jpeg(std::nullopt, QStringLiteral("Ada"), size).has_value()) << size.width();
    // The limit of 16384 is inclusive.
    EXPECT_TRUE(pictures.jpeg(std::nullopt, QStringLiteral("Ada"), QSize(16384, 1)).has_value());
    for (const QSizeF size : { QSizeF(1e300, 10), QSizeF(10, -1e300), QSizeF(qQNaN(), 10), QSizeF(10, qInf()),
             QSizeF(0.4, 10), QSizeF(16384.5, 10) })
        EXPECT_TRUE((LiveCanvas { std::nullopt, QStringLiteral("Ada"), size }.image().isNull()))
            << size.width();
}

TEST(LiveCanvas, ScalesTheStageByTheSmallerRatio)
{
    EXPECT_DOUBLE_EQ((LiveCanvas { std::nullopt, {}, QSizeF(1920, 1080) }.scale()), 3);
    // 1280 / 640 is 2 and 800 / 360 about 2.22, so the width decides.
    EXPECT_DOUBLE_EQ((LiveCanvas { std::nullopt, {}, QSizeF(1280, 800) }.scale()), 2);
    EXPECT_DOUBLE_EQ((LiveCanvas { std::nullopt, {}, QSizeF(320, 1000) }.scale()), 0.5);
}

} // namespace
