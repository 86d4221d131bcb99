#include "DifferingPixels.h"
#include "PinnedFont.h"
#include "renderer/Renderer.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Colours compared with room for antialiasing and rounding.
void expectColor(const QImage &image, QPoint at, QColor expected, int tolerance = 2)
{
    const QColor actual = image.pixelColor(at);
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << at.x() << "," << at.y();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << at.x() << "," << at.y();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << at.x() << "," << at.y();
    EXPECT_NEAR(actual.alpha(), expected.alpha(), tolerance) << at.x() << "," << at.y();
}

View card(const VornCardSurface &surface)
{
    return surface.body(Rectangle(AppearanceColor(Qt::transparent)).frame(100.0, 60.0));
}

} // namespace

TEST(Paint, CardSurfaceUsesTheCardFillOfTheAppearance)
{
    const QImage light
        = renderImage(card({ 16, std::nullopt }), { 100, 60 }, pinnedEnvironment(Appearance::Light));
    expectColor(light, { 50, 30 }, QColor(0xF3, 0xF4, 0xF6));
    expectColor(light, { 0, 0 }, Qt::transparent); // outside the rounded corner
    const QImage dark
        = renderImage(card({ 16, std::nullopt }), { 100, 60 }, pinnedEnvironment(Appearance::Dark));
    expectColor(dark, { 50, 30 }, QColor(0x16, 0x16, 0x18));
}

TEST(Paint, CardSurfaceFillWinsOverTheEnvironmentsCardFill)
{
    const AppearanceColor blue(QColor(0, 0, 255));
    const QImage inherited
        = renderImage(card({ 16, std::nullopt }).vornCardFill(blue), { 100, 60 }, pinnedEnvironment());
    expectColor(inherited, { 50, 30 }, QColor(0, 0, 255));
    const QImage own = renderImage(card({ 16, AppearanceColor(QColor(255, 0, 0)) }).vornCardFill(blue),
        { 100, 60 }, pinnedEnvironment());
    expectColor(own, { 50, 30 }, QColor(255, 0, 0));
}

TEST(Paint, ClipShapeCutsTheContentWithSmoothEdgesAtAnyScale)
{
    const View circle = Rectangle(AppearanceColor(Qt::red)).frame(100.0, 100.0).clipShape(Shape::circle());
    for (double scale : { 1.0, 2.0 }) {
        const QImage image = renderImage(circle, { 100, 100 }, pinnedEnvironment(), scale);
        ASSERT_EQ(image.width(), int(100 * scale));
        expectColor(image, QPoint(50, 50) * scale, Qt::red);
        expectColor(image, QPoint(5, 5) * scale, Qt::transparent);
        expectColor(image, QPoint(95, 95) * scale, Qt::transparent);
        // Along the edge some pixels are partly covered: the clip is antialiased.
        int partial = 0;
        for (int x = 0; x < image.width() / 2; ++x) {
            const int alpha = image.pixelColor(x, image.height() / 4).alpha();
            partial += alpha > 0 && alpha < 255;
        }
        EXPECT_GE(partial, 1);
    }
}

TEST(Paint, ClippedFrameHidesOverflowingContent)
{
    const View wide = Rectangle(AppearanceColor(Qt::red)).frame(200.0, 20.0).frame(50.0, 20.0).clipped();
    const QImage image
        = renderImage(wide.frame(100.0, 20.0, Alignment::leading()), { 100, 20 }, pinnedEnvironment());
    expectColor(image, { 25, 10 }, Qt::red);
    expectColor(image, { 75, 10 }, Qt::transparent);
}

// A board's padding of 1e15 points makes a background finite but far beyond the int range of
// device pixels: the part of it on the device is still filled, opaque and translucent alike (a
// translucent fill goes by bands of rows), and inside a clip as well.
TEST(Paint, FillsFarBeyondTheIntRangeCoverWhatTheyReachOfTheDevice)
{
    const QColor translucent(255, 0, 0, 128);
    for (const QColor &color : { QColor(Qt::red), translucent }) {
        for (const double padding : { 1e15, 1e12, 3e9 }) {
            const View huge = Text(QStringLiteral("x"))
                                  .padding(padding)
                                  .background(RoundedRectangle(16, AppearanceColor(color)));
            for (const View &view : { huge, huge.frame(60.0, 60.0).clipped() }) {
                const QImage image = renderImage(view, { 100, 60 }, pinnedEnvironment());
                for (const QPoint at : { QPoint(20, 0), QPoint(50, 30), QPoint(79, 59) })
                    expectColor(image, at, color);
            }
        }
    }
}

TEST(Paint, OpacityAndScaleApplyToTheWholeSubtree)
{
    const View half = Rectangle(AppearanceColor(Qt::black)).opacity(0.5);
    const QImage faded = renderImage(half, { 10, 10 }, pinnedEnvironment(), 1, Qt::white);
    expectColor(faded, { 5, 5 }, QColor(127, 127, 127), 2);

    const View corner
        = Rectangle(AppearanceColor(Qt::red)).frame(10.0, 10.0).frame(40.0, 40.0, Alignment::topLeading());
    const QImage doubled = renderImage(corner, { 40, 40 }, pinnedEnvironment(), 2);
    expectColor(doubled, { 19, 19 }, Qt::red);
    expectColor(doubled, { 21, 21 }, Qt::transparent);
}

TEST(Paint, OpacityAndScaleReadWhenPaintedFollowTheirValueOnTheSameLayout)
{
    double opacity = 0.25;
    double scale = 1;
    const View square = Rectangle(AppearanceColor(Qt::black))
                            .frame(20.0, 20.0)
                            .opacity([&opacity] { return opacity; })
                            .scaleEffect([&scale] { return scale; })
                            .frame(60.0, 60.0);
    layoutView(square, { 60, 60 }, pinnedEnvironment());
    const auto paint = [&square] {
        QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintView(square, painter);
        return image;
    };

    QImage image = paint();
    expectColor(image, { 30, 30 }, QColor(191, 191, 191));
    expectColor(image, { 15, 15 }, Qt::white);
    opacity = 0.75;
    scale = 2;
    image = paint();
    expectColor(image, { 30, 30 }, QColor(64, 64, 64));
    expectColor(image, { 15, 15 }, QColor(64, 64, 64)); // within the doubled square
    expectColor(image, { 5, 5 }, Qt::white);
}

namespace {

// Lays out and paints onto a device of two pixels to a point, as a high-density screen is.
QImage atPixelRatioTwo(const View &root, QSizeF size)
{
    QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    layoutView(root, size, pinnedEnvironment());
    QPainter painter(&image);
    paintView(root, painter);
    return image;
}

} // namespace

// Clips to shapes, flattened views, compositing groups and shadows go through offscreen layers;
// on a high-density device those are painted in its own pixels, as sharp as drawing directly.
TEST(Paint, LayersAtAPixelRatioOfTwoMatchDrawingDirectly)
{
    const QSizeF size(90, 70);
    const AppearanceColor red(Qt::red);
    // Shapes whose edges fall inside device pixels, apart from one another; clipped content reaches
    // beyond its clip, so that only the clip's edge cuts it.
    const auto shapes = [&] {
        return HStack({ Circle(red).frame(30.3, 30.3),
                          RoundedRectangle(7, AppearanceColor(Qt::blue)).frame(20.6, 41.1) })
            .spacing(5.25);
    };
    const struct
    {
        const char *layered;
        View throughLayer;
        View direct;
    } cases[] = {
        { "circle clip", Rectangle(red).frame(80.0, 80.0).frame(50.5, 50.5).clipShape(Shape::circle()),
            Circle(red).frame(50.5, 50.5) },
        { "rounded clip",
            Rectangle(red).frame(80.0, 80.0).frame(60.3, 40.7).clipShape(Shape::roundedRectangle(12)),
            RoundedRectangle(12, red).frame(60.3, 40.7) },
        { "flattened", shapes().flattened(), shapes() },
        { "compositing group", shapes().compositingGroup().opacity(0.5), shapes().opacity(0.5) },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            differingPixels(atPixelRatioTwo(c.throughLayer, size), atPixelRatioTwo(c.direct, size), 2), 0)
            << c.layered;
    }

    // A shadow has no direct drawing: at a pixel ratio of two it is the shadow drawn twice as large.
    const auto shadowed = [&] {
        return RoundedRectangle(6, AppearanceColor(Qt::white))
            .frame(30.5, 20.5)
            .shadow(AppearanceColor(Qt::black), 3, 1.5, 2.5);
    };
    EXPECT_EQ(differingPixels(atPixelRatioTwo(shadowed(), size),
                  renderImage(shadowed(), size, pinnedEnvironment(), 2, Qt::white), 2),
        0);
}

TEST(Paint, ShadowDarkensBelowTheShape)
{
    const View square = Rectangle(AppearanceColor(Qt::white))
                            .frame(20.0, 20.0)
                            .shadow(AppearanceColor(Qt::black), 4, 0, 4)
                            .frame(60.0, 60.0);
    const QImage image = renderImage(square, { 60, 60 }, pinnedEnvironment(), 1, Qt::white);
    expectColor(image, { 30, 30 }, Qt::white);
    EXPECT_LT(image.pixelColor(30, 42).red(), 250); // under the bottom edge
    expectColor(image, { 30, 5 }, Qt::white); // nothing far above
}

TEST(Paint, TextIsDrawnInTheForegroundColour)
{
    const View text = Text(QStringLiteral("\u2588\u2588"))
                          .font(Font::system(40))
                          .foregroundStyle(AppearanceColor(Qt::blue));
    const QImage image = renderImage(text, { 200, 60 }, pinnedEnvironment(), 1, Qt::white);
    int blue = 0;
    for (int x = 0; x < 200; ++x)
        blue += image.pixelColor(x, 30) == QColor(Qt::blue);
    EXPECT_GT(blue, 10);
}

TEST(Paint, StrikethroughLiesOverItsOwnCharacters)
{
    // Spaces draw nothing: any ink left of the struck word would be a misplaced line.
    const View text = Text(inlineMarkdown(QStringLiteral("          ~~xx~~"))).font(Font::system(20));
    const QImage image = renderImage(text, { 200, 40 }, pinnedEnvironment(), 1, Qt::white);
    const double spaces = textWidth(QStringLiteral("          "), 20);
    int inkLeft = 0, inkRight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() > 128)
                continue;
            (x - text.frame().left() < spaces - 1 ? inkLeft : inkRight)++;
        }
    }
    EXPECT_EQ(inkLeft, 0);
    EXPECT_GT(inkRight, 0);
}

TEST(Paint, LinearGradientRunsFromItsStartToItsEndPoint)
{
    const LinearGradient scrim { { { AppearanceColor(QColor(0, 0, 0, 0)), 0 },
                                     { AppearanceColor(Qt::black), 1 } },
        UnitPoint::top(), UnitPoint::bottom() };
    const QImage image = renderImage(Rectangle(scrim), { 10, 100 }, pinnedEnvironment(), 1, Qt::white);
    EXPECT_GT(image.pixelColor(5, 1).lightness(), 240);
    EXPECT_NEAR(image.pixelColor(5, 50).lightness(), 128, 8);
    EXPECT_LT(image.pixelColor(5, 98).lightness(), 15);
}

TEST(Paint, ImagesFitOrFillTheirFrameAndNeverLeaveIt)
{
    const QRectF frame(0, 0, 100, 100);
    EXPECT_EQ(imageRect({ 200, 100 }, frame, ContentMode::Fit), QRectF(0, 25, 100, 50));
    EXPECT_EQ(imageRect({ 200, 100 }, frame, ContentMode::Fill), QRectF(-50, 0, 200, 100));
    EXPECT_EQ(imageRect({ 200, 100 }, frame, ContentMode::Stretch), frame);

    // A wide image filling a square frame inside a larger canvas: nothing drawn beside the frame.
    QImage wide(200, 100, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::red);
    const View filled = Image(wide, ContentMode::Fill).frame(40.0, 40.0);
    const QImage image = renderImage(filled, { 100, 40 }, pinnedEnvironment());
    expectColor(image, { 50, 20 }, Qt::red);
    expectColor(image, { 25, 20 }, Qt::transparent);
    expectColor(image, { 75, 20 }, Qt::transparent);
    // Offered nothing, an image takes its own size.
    const View natural = Image(wide);
    layoutView(natural.fixedSize(), { 500, 500 }, pinnedEnvironment());
    EXPECT_EQ(natural.frame().size(), QSizeF(200, 100));
}

TEST(Paint, CanvasDrawsInItsFrameWithTheEnvironment)
{
    QRectF seen;
    const View canvas = Canvas([&seen](QPainter &painter, const QRectF &frame, const Environment &env) {
        seen = frame;
        painter.fillRect(frame, env.appearance == Appearance::Dark ? Qt::white : Qt::black);
    });
    const QImage image = renderImage(canvas.padding(10), { 60, 40 }, pinnedEnvironment(Appearance::Dark));
    EXPECT_EQ(seen, QRectF(10, 10, 40, 20));
    expectColor(image, { 30, 20 }, Qt::white);
    expectColor(image, { 5, 5 }, Qt::transparent);
}

TEST(Paint, CompositingGroupFadesOverlapsAsOnePicture)
{
    auto overlap = [] {
        return ZStack({ Rectangle(AppearanceColor(Qt::red)), Rectangle(AppearanceColor(Qt::blue)) });
    };
    const QImage separate
        = renderImage(overlap().opacity(0.5), { 10, 10 }, pinnedEnvironment(), 1, Qt::white);
    const QImage grouped = renderImage(
        overlap().compositingGroup().opacity(0.5), { 10, 10 }, pinnedEnvironment(), 1, Qt::white);
    // Grouped: half blue over white, no red showing through.
    expectColor(grouped, { 5, 5 }, QColor(127, 127, 255), 2);
    // Separate: each rectangle faded on its own, so the red shows through the blue.
    expectColor(separate, { 5, 5 }, QColor(127, 63, 191), 3);
}

TEST(Paint, VectorImagesFitTheirFrameAndTemplatesTakeTheForeground)
{
    const QString path = QStringLiteral(VORN_TEST_DATA_DIR "/square.svg");
    const View plain = VectorImage(path);
    layoutView(plain.fixedSize(), { 100, 100 }, pinnedEnvironment());
    EXPECT_EQ(plain.frame().size(), QSizeF(20, 10));

    // A 20 × 10 picture fitted into 40 × 40: 40 × 20, centred, its square in the middle.
    const View tinted = VectorImage(path, true).foregroundStyle(AppearanceColor(Qt::blue)).frame(40.0, 40.0);
    const QImage image = renderImage(tinted, { 40, 40 }, pinnedEnvironment());
    expectColor(image, { 20, 20 }, Qt::blue);
    expectColor(image, { 20, 5 }, Qt::transparent);
    expectColor(image, { 5, 20 }, Qt::transparent);
    expectColor(renderImage(VectorImage(path).frame(40.0, 40.0), { 40, 40 }, pinnedEnvironment()), { 20, 20 },
        Qt::black);

    const View missing = VectorImage(QStringLiteral(VORN_TEST_DATA_DIR "/absent.svg"));
    layoutView(missing.fixedSize(), { 100, 100 }, pinnedEnvironment());
    EXPECT_EQ(missing.frame().size(), QSizeF(0, 0));
}
