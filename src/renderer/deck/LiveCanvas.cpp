/*
 * Composes the stage as a view, paints it off screen and encodes it. jpeg() builds on image(),
 * which builds on body(), and a picture refused early passes down as a null image and then as no
 * bytes.
 */
#include "renderer/deck/LiveCanvas.h"

#include "renderer/deck/Screenful.h"
#include "renderer/view/Render.h"
#include "renderer/view/Views.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>

namespace vorn {

namespace {

const QColor stageColor = QColor::fromRgbF(0.06f, 0.06f, 0.06f);

// Quality 0.8 on the encoder's 0-100 scale.
constexpr int jpegQuality = 80;

} // namespace

double LiveCanvas::scale() const
{
    // For 1280 × 600 the ratios are 2 and 1.67; the smaller wins, leaving a stage about 1067 wide
    // with margins at the sides.
    return std::min(size.width() / stageWidth, size.height() / stageHeight);
}

View LiveCanvas::body() const
{
    const double s = scale();
    const QSizeF stageSize(stageWidth * s, stageHeight * s);
    const View connected
        = Text(screenful(QStringLiteral("Connected to ") + by + QLatin1Char('.'), 15 * s, stageSize))
              .font(Font::system(15 * s))
              .opacity(0.6);
    // The stage sets its own appearance and foreground because image() starts from a default,
    // light environment.
    const View stage = ZStack({ Rectangle(AppearanceColor(stageColor)), connected })
                           .frame(stageSize.width(), stageSize.height())
                           .appearance(Appearance::Dark)
                           .foregroundStyle(AppearanceColor(Qt::white));
    return stage.frame(size.width(), size.height());
}

QImage LiveCanvas::image() const
{
    // Checked before rounding, which is undefined for numbers beyond an int.
    const auto drawable = [](double side) { return side >= 0.5 && side < maxPictureSide + 0.5; };
    if (!drawable(size.width()) || !drawable(size.height()))
        return {};
    const QSize pixels = size.toSize();
    // RGB32 drops the alpha channel, which JPEG cannot store.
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
    if (!writer.write(picture))
        return std::nullopt;
    return bytes;
}

} // namespace vorn
