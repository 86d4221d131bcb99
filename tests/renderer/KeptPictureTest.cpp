#include "DifferingPixels.h"
#include "PinnedFont.h"
#include "ViewTreeSupport.h"
#include "renderer/node/TextNode.h"
#include "renderer/Renderer.h"

#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

constexpr QSizeF canvas(240, 200);

// Shapes of every kind, opaque and translucent, whose edges fall inside device pixels.
View shapesOffThePixelGrid()
{
    const AppearanceColor opaque(QColor(0xF3, 0xF4, 0xF6));
    const AppearanceColor translucent(QColor(60, 60, 67, 40));
    return VStack({ HStack({ RoundedRectangle(16, opaque).frame(90.3, 47.6),
                        Capsule(translucent).frame(50.2, 20.45), Circle(opaque).frame(30.7, 30.7) })
                        .spacing(3.3),
                       HStack({ RoundedRectangle(8, translucent).frame(56.0, 56.0),
                           Rectangle(translucent).frame(40.25, 33.3), Capsule(opaque).frame(70.6, 24.1).opacity(0.5) })
                           .spacing(5.7) })
        .spacing(4.15)
        .padding(EdgeInsets { 7.35, 3.6, 0, 0 })
        .frame(FlexibleFrame { .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading() });
}

// An image for a canvas drawn `scale` times larger on a device of `ratio` pixels to a point,
// as a high-density screen is.
QImage blankImage(double scale, double ratio)
{
    QImage image((canvas * scale * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

struct Scales
{
    double scale;
    double ratio;
};
const Scales everyScale[] = { { 1, 1 }, { 1.5, 1 }, { 2, 1 }, { 1, 2 }, { 1.5, 2 } };

// Paints through the raster engine, which draws shapes and texts from kept pictures.
QImage paintedOnRaster(const View &root, Scales scales)
{
    QImage image = blankImage(scales.scale, scales.ratio);
    QPainter painter(&image);
    paintView(root, painter, scales.scale);
    return image;
}

// Paints as recorded drawing calls replayed onto the same raster: every shape and text drawn
// directly, the pixels kept pictures must reproduce.
QImage paintedDirectly(const View &root, Scales scales)
{
    QPicture recording;
    {
        QPainter painter(&recording);
        paintView(root, painter, scales.scale);
    }
    QImage image = blankImage(scales.scale, scales.ratio);
    QPainter painter(&image);
    recording.play(&painter);
    return image;
}

} // namespace

TEST(KeptPicture, ShapesFromKeptPicturesHaveTheirDirectPixelsAtAnyScale)
{
    for (const Scales scales : everyScale) {
        const View root = shapesOffThePixelGrid();
        layoutView(root, canvas, pinnedEnvironment());
        const QImage direct = paintedDirectly(root, scales);
        // Blending a translucent edge pixel into a clear picture first may round a channel by one.
        EXPECT_EQ(differingPixels(paintedOnRaster(root, scales), direct, 1), 0)
            << "scale " << scales.scale << ", ratio " << scales.ratio;
        // The second paint copies the kept pictures.
        EXPECT_EQ(differingPixels(paintedOnRaster(root, scales), direct, 1), 0)
            << "scale " << scales.scale << ", ratio " << scales.ratio;
    }
}

TEST(KeptPicture, TextsFromKeptPicturesHaveTheirDirectGlyphs)
{
    const AppearanceColor secondary(QColor(60, 60, 67, 153));
    const View root
        = VStack({ Text(QStringLiteral("Plain text that wraps over a second line")).lineLimit(2),
                     Text(QStringLiteral("Cut after one line because it is far too long")).lineLimit(1),
                     Text(QStringLiteral("Secondary")).foregroundStyle(secondary) })
              .alignment(HorizontalAlignment::Leading)
              .padding(EdgeInsets { 5.3, 2.7, 0, 0 })
              .frame(FlexibleFrame { .maxWidth = 200, .alignment = Alignment::topLeading() });
    const std::vector<QColor> inks { labelColor().resolve(Appearance::Light),
        labelColor().resolve(Appearance::Light), secondary.resolve(Appearance::Light) };
    for (const Scales scales : everyScale) {
        layoutView(root, canvas, pinnedEnvironment());
        QImage direct = blankImage(scales.scale, scales.ratio);
        {
            QPainter painter(&direct);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.scale(scales.scale, scales.scale);
            const std::vector<TextNode *> texts = nodesOf<TextNode>(root.node());
            ASSERT_EQ(texts.size(), inks.size());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                painter.setPen(inks[i]);
                texts[i]->shapedInFrame()->draw(painter, texts[i]->layout.frame, HorizontalAlignment::Leading);
            }
        }
        // A text's first paint draws its glyphs; the second copies them from a kept picture, in
        // which blending a glyph's coverage into a clear picture first may round a channel by one.
        EXPECT_EQ(differingPixels(paintedOnRaster(root, scales), direct, 1), 0)
            << "scale " << scales.scale << ", ratio " << scales.ratio;
        EXPECT_EQ(differingPixels(paintedOnRaster(root, scales), direct, 1), 0)
            << "scale " << scales.scale << ", ratio " << scales.ratio;
    }
}

namespace {

// A red dot with a key of its own among the tests' drawings.
const PictureKey testDot { ShapePicture, 0x7e57, keyBits(10), keyBits(10), 0, 0, 0 };

void drawDot(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QRectF(0, 0, 10, 10));
}

} // namespace

TEST(KeptPicture, KeepsAPictureFromItsSecondAskSoThatAnAnimationLeavesNone)
{
    QImage device(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);
    const qsizetype before = keptPictureFigures().count;
    // An animation's frames: each at a scale of its own, asked for once.
    for (int frame = 1; frame <= 50; ++frame) {
        painter.setTransform(QTransform::fromScale(1 + frame / 200.0, 1 + frame / 200.0));
        const std::optional<KeptPicture> picture = keptPicture(painter, QRectF(0, 0, 10, 10), testDot, drawDot);
        // Drawn from a picture all the same, so that its pixels are those of a kept one.
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->image.isNull());
    }
    EXPECT_EQ(keptPictureFigures().count, before);

    // Where it settles, the second ask keeps its picture, which the third copies.
    painter.setTransform(QTransform::fromScale(1.25, 1.25));
    const QImage first = keptPicture(painter, QRectF(0, 0, 10, 10), testDot, drawDot)->image;
    const QImage second = keptPicture(painter, QRectF(0, 0, 10, 10), testDot, drawDot)->image;
    EXPECT_EQ(keptPictureFigures().count, before + 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(keptPicture(painter, QRectF(0, 0, 10, 10), testDot, drawDot)->image.cacheKey(), second.cacheKey());
}

TEST(KeptPicture, AnOwnPictureIsMadeAtTheSecondAskInARowAndOnlyForItsPlacement)
{
    QImage device(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);
    OwnPicture own;
    int draws = 0;
    const auto draw = [&draws](QPainter &target) {
        ++draws;
        drawDot(target);
    };
    const QRectF area(0, 0, 10, 10);
    EXPECT_FALSE(own.picture(painter, area, testDot, draw)) << "the first paint draws directly";
    const std::optional<KeptPicture> made = own.picture(painter, area, testDot, draw);
    ASSERT_TRUE(made);
    EXPECT_EQ(own.picture(painter, area, testDot, draw)->image.cacheKey(), made->image.cacheKey());
    EXPECT_EQ(draws, 1);

    // Moved by a fraction of a pixel, the text asks anew, and a step back is a new placement too.
    painter.translate(0.5, 0);
    EXPECT_FALSE(own.picture(painter, area, testDot, draw));
    painter.translate(-0.5, 0);
    EXPECT_FALSE(own.picture(painter, area, testDot, draw));
    EXPECT_TRUE(own.picture(painter, area, testDot, draw));
    EXPECT_EQ(draws, 2);
}

TEST(KeptPicture, TextsKeepTheirPicturesOutOfTheSharedCache)
{
    const qsizetype before = keptPictureFigures().count;
    for (int tree = 0; tree < 20; ++tree) {
        const View root = Text(QStringLiteral("Delivery ") + QString::number(tree)).padding(3.3);
        layoutView(root, canvas, pinnedEnvironment());
        for (int paint = 0; paint < 3; ++paint)
            paintedOnRaster(root, { 1.5, 1 });
    }
    EXPECT_EQ(keptPictureFigures().count, before);
}
