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
