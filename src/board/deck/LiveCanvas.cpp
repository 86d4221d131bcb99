/*
 * Draws a live session on a fixed stage and turns the result into an image or a JPEG. body() puts
 * stage() on a background, with the space and scale both derived from `size`; image() paints that
 * body off screen, and jpeg() encodes the image. Nothing is cached here, so each call draws from
 * the current fields.
 */
#include "board/deck/LiveCanvas.h"

#include "board/context/RenderContext.h"
#include "board/deck/Screenful.h"
#include "board/deck/StagedTree.h"
#include "renderer/view/ViewBuilders.h"
#include "renderer/view/ViewRendering.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

const QColor stageColor = QColor::fromRgbF(0.06f, 0.06f, 0.06f);

// Quality 0.8 on the encoder's 0-100 scale.
constexpr int jpegQuality = 80;

} // namespace

QSizeF LiveCanvas::space() const
{
    const auto drawable = [](double side) { return std::isfinite(side) && side > 0; };
    // One bad side discards both: 800 by 0 is drawn as 640 by 360.
    return drawable(size.width()) && drawable(size.height()) ? size : QSizeF(stageWidth, stageHeight);
}

double LiveCanvas::scale() const
{
    const QSizeF drawn = space();
    // A size of 1920 by 720 gives min(3, 2) = 2, a stage 1280 wide with 320 left over on each
    // side.
    return std::min(drawn.width() / stageWidth, drawn.height() / stageHeight);
}

View LiveCanvas::body() const
{
    const QSizeF drawn = space();
    return ZStack({ Rectangle(AppearanceColor(stageColor)), stage(scale()) })
        .frame(drawn.width(), drawn.height())
        .appearance(Appearance::Dark)
        .foregroundStyle(AppearanceColor(Qt::white));
}

View LiveCanvas::stage(double s) const
{
    const QSizeF stageSize(stageWidth * s, stageHeight * s);
    if (drawing) {
        if (const std::optional<LiveRenderContext> rendered = renderContext(*drawing)) {
            const DefNodeView root { drawing->tree, rendered->row, rendered->ctx, Appearance::Dark };
            // No background is set, since body() already paints one beneath the stage.
            const StagedTree staged {
                .root = root, .stage = QSizeF(stageWidth, stageHeight), .scale = s, .pictures = pictures
            };
            return staged.body();
        }
    }
    // Font and area grow together, so the cut hardly depends on the scale: at 1 it is 214 columns
    // by 24 rows, or 5136 characters.
    return Text(screenful(QStringLiteral("Connected to ") + by + QLatin1Char('.'), 15 * s, stageSize))
        .font(Font::system(15 * s))
        .opacity(0.6);
}

QImage LiveCanvas::image() const
{
    // Checked before rounding, which is undefined for numbers beyond an int.
    const auto drawable = [](double side) { return side >= 0.5 && side < maxPictureSide + 0.5; };
    // Unlike space(), this gives no image for a bad size. 0.5 rounds up to one pixel and is
    // accepted, 16384.4 rounds down to the limit, and NaN fails the comparison.
    if (!drawable(size.width()) || !drawable(size.height()))
        return {};
    const QSize pixels = size.toSize();
    return renderImage(body(), QSizeF(pixels), Environment {}, 1, Qt::transparent)
        .convertToFormat(QImage::Format_RGB32);
}

std::optional<QByteArray> LiveCanvas::jpeg() const
{
    const QImage picture = image();
    if (picture.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    // Writing also fails when Qt has no JPEG support; bytes written before a failure are not
    // returned.
    if (!writer.write(picture))
        return std::nullopt;
    return bytes;
}

} // namespace vorn
