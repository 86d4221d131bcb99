#include "renderer/paint/Layer.h"

#include "DifferingPixels.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

Layer filled(QSize size, QPoint origin, QColor color)
{
    Layer layer { QImage(size, QImage::Format_ARGB32_Premultiplied), origin };
    layer.image.fill(color);
    return layer;
}

void expectNear(QColor actual, QColor expected, const char *where)
{
    EXPECT_NEAR(actual.red(), expected.red(), 1) << where;
    EXPECT_NEAR(actual.green(), expected.green(), 1) << where;
    EXPECT_NEAR(actual.blue(), expected.blue(), 1) << where;
    EXPECT_NEAR(actual.alpha(), expected.alpha(), 1) << where;
}

} // namespace

TEST(Layer, BlendsTwoLayersOverBothTheirAreasAtAShare)
{
    // Red over device pixels 0 … 3, blue over 2 … 5, one row.
    const Layer red = filled(QSize(4, 1), QPoint(10, 20), Qt::red);
    const Layer blue = filled(QSize(4, 1), QPoint(12, 20), Qt::blue);

    const Layer blended = blendLayers(red, blue, 0.25);
    EXPECT_EQ(blended.origin, QPoint(10, 20));
    ASSERT_EQ(blended.image.size(), QSize(6, 1));
    // Red alone at 0.75, blue at 0.25 over red at 0.75, blue alone at 0.25: premultiplied pixels
    // as a cross-fade paints them.
    expectNear(blended.image.pixelColor(0, 0), QColor(255, 0, 0, 191), "red alone");
    const double alpha = 0.25 + 0.75 * 0.75;
    expectNear(blended.image.pixelColor(3, 0),
        QColor(int(std::lround(255 * 0.75 * 0.75 / alpha)), 0, int(std::lround(255 * 0.25 / alpha)),
            int(std::lround(255 * alpha))),
        "both");
    expectNear(blended.image.pixelColor(5, 0), QColor(0, 0, 255, 64), "blue alone");

    // The ends of a fade are the two layers themselves.
    EXPECT_EQ(blendLayers(red, blue, 0).image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(blendLayers(red, blue, 0).image.pixelColor(5, 0).alpha(), 0);
    EXPECT_EQ(blendLayers(red, blue, 1).image.pixelColor(5, 0), QColor(Qt::blue));
    EXPECT_EQ(blendLayers(red, blue, 1).image.pixelColor(0, 0).alpha(), 0);

    // An empty layer adds no area.
    const Layer alone = blendLayers(Layer {}, blue, 1);
    EXPECT_EQ(alone.origin, blue.origin);
    EXPECT_EQ(alone.image, blue.image);
    EXPECT_TRUE(blendLayers(Layer {}, Layer {}, 0.5).image.isNull());
}

TEST(Layer, PaintsInTheDevicesOwnPixelsAndDrawsBackWhereDrawnDirectly)
{
    // A device of two pixels to a point, with the painter moved and scaled as a tree paints.
    const auto device = [] {
        QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        return image;
    };
    const QRectF rect(10.25, 5.5, 20, 12.5);
    const auto setUp = [](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(3, 4);
        painter.scale(1.5, 1.5);
    };

    QImage direct = device();
    {
        QPainter painter(&direct);
        setUp(painter);
        painter.fillRect(rect, QColor(0, 128, 0));
    }
    QImage throughLayer = device();
    {
        QPainter painter(&throughLayer);
        setUp(painter);
        const Layer layer
            = paintLayer(painter, rect, [&](QPainter &inside) { inside.fillRect(rect, QColor(0, 128, 0)); });
        // (3 + 1.5 × 10.25) × 2 = 36.75 … (3 + 1.5 × 30.25) × 2 = 96.75 pixels across.
        EXPECT_EQ(layer.origin, QPoint(36, 24));
        EXPECT_EQ(layer.image.size(), QSize(61, 38));
        drawLayer(painter, layer);
    }
    EXPECT_EQ(differingPixels(direct, throughLayer, 1), 0);

    // Off the device: no layer.
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_TRUE(paintLayer(painter, QRectF(110, 10, 20, 20), [](QPainter &) {}).image.isNull());
    EXPECT_TRUE(paintLayer(painter, QRectF(), [](QPainter &) {}).image.isNull());
}
