#include "PinnedFont.h"
#include "renderer/Renderer.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

constexpr QSizeF area(100, 60);

// A 40 × 20 point block in the appearance's colour (red in light, blue in dark) that counts how
// often it is painted.
View countedBlock(int &paints)
{
    return Canvas([&paints](QPainter &painter, const QRectF &frame, const Environment &environment) {
        ++paints;
        painter.fillRect(frame, environment.appearance == Appearance::Dark ? Qt::blue : Qt::red);
    }).frame(40.0, 20.0);
}

QImage whiteImage(QSizeF size = area)
{
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Paints a laid-out tree onto a fresh white image, as a screen paints each frame.
QImage painted(const View &root, const QTransform &transform = {})
{
    QImage image = whiteImage();
    QPainter painter(&image);
    painter.setTransform(transform);
    paintView(root, painter);
    return image;
}

} // namespace

TEST(FlattenedNode, PaintsItsContentOnceAndCopiesItUntilThePaintersTransformChanges)
{
    int paints = 0;
    auto picture = std::make_shared<Layer>();
    const View root = countedBlock(paints).flattened(picture);
    layoutView(root, area, pinnedEnvironment());

    for (int paint = 0; paint < 3; ++paint) {
        const QImage image = painted(root);
        EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::red)) << paint;
        EXPECT_EQ(image.pixelColor(25, 30), QColor(Qt::white)) << paint;
    }
    EXPECT_EQ(paints, 1);
    // The kept picture is handed out, in device pixels.
    EXPECT_EQ(picture->image.size(), QSize(40, 20));
    EXPECT_EQ(picture->origin, QPoint(30, 20));

    // Moved on the device: painted again where it now lies.
    const QImage moved = painted(root, QTransform::fromTranslate(-20, 0));
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(moved.pixelColor(12, 30), QColor(Qt::red));
    EXPECT_EQ(moved.pixelColor(65, 30), QColor(Qt::white));
}

TEST(FlattenedNode, PaintsAgainOnEveryPaintWhileSomethingInsideFadesAndOnceAfter)
{
    int paints = 0;
    double opacity = 1;
    bool fading = true;
    const View root = countedBlock(paints).opacity([&opacity] { return opacity; }).flattened({}, [&fading] {
        return fading;
    });
    layoutView(root, area, pinnedEnvironment());

    EXPECT_EQ(painted(root).pixelColor(50, 30), QColor(Qt::red));
    opacity = 0.5;
    EXPECT_NEAR(painted(root).pixelColor(50, 30).green(), 127, 2);
    EXPECT_EQ(paints, 2);
    // The fade has ended with this value: one more paint shows it, later paints copy it.
    opacity = 0.25;
    fading = false;
    EXPECT_NEAR(painted(root).pixelColor(50, 30).green(), 191, 2);
    EXPECT_NEAR(painted(root).pixelColor(50, 30).green(), 191, 2);
    EXPECT_EQ(paints, 3);
}

// A layout that places the flattened view or anything in it anew paints it again; a layout that
// places everything where it was copies the kept picture.
TEST(FlattenedNode, PaintsAgainWhenALayoutPlacesItOrItsContentAnew)
{
    int paints = 0;
    const View root = countedBlock(paints).flattened();
    layoutView(root, area, pinnedEnvironment());
    painted(root);

    layoutView(root, area, pinnedEnvironment());
    painted(root);
    EXPECT_EQ(paints, 1) << "laid out as it was";

    // Laid out in a narrower box the block moves 20 points left, on the same device transform.
    layoutView(root, QSizeF(60, 60), pinnedEnvironment());
    const QImage moved = painted(root);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(moved.pixelColor(15, 30), QColor(Qt::red));
    EXPECT_EQ(moved.pixelColor(55, 30), QColor(Qt::white));

    // Another environment, same frame: its content is laid out anew and shows the dark colour.
    layoutView(root, QSizeF(60, 60), pinnedEnvironment(Appearance::Dark));
    EXPECT_EQ(painted(root).pixelColor(15, 30), QColor(Qt::blue));
    EXPECT_EQ(paints, 3);
}

TEST(LayerPicture, DrawsAKeptPictureWhereItWasPaintedAtThePaintersOpacityAndTakesNoRoom)
{
    int paints = 0;
    auto picture = std::make_shared<Layer>();
    const View flat = countedBlock(paints).flattened(picture);
    layoutView(flat, area, pinnedEnvironment());
    painted(flat);

    // Laid out anywhere, even after its tree is gone, the picture lands where it was painted.
    const View kept = LayerPicture(picture);
    const View root = HStack({ kept, Rectangle(AppearanceColor(Qt::green)).frame(10.0, 10.0) });
    layoutView(root, area, pinnedEnvironment());
    EXPECT_EQ(kept.frame().size(), QSizeF(0, 0));
    const QImage image = painted(root);
    EXPECT_EQ(image.pixelColor(35, 22), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(25, 22), QColor(Qt::white));

    const View faded = LayerPicture(picture).opacity(0.5);
    layoutView(faded, area, pinnedEnvironment());
    EXPECT_NEAR(painted(faded).pixelColor(35, 22).green(), 127, 2);
    EXPECT_EQ(paints, 1);

    // An empty picture (nothing painted yet) draws nothing.
    const View empty = LayerPicture(std::make_shared<const Layer>());
    layoutView(empty, area, pinnedEnvironment());
    EXPECT_EQ(painted(empty), whiteImage());
}
