/*
 * Grabs the widget, scales the grab to a width derived from the preset with the grab's own
 * proportions, and encodes it in memory.
 */
#include "webdeck/PagePicture.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace vorn {

qint64 PagePicture::pictureWidth(const QWidget &view, const DevicePreset &preset)
{
    const QWindow *window = view.window() ? view.window()->windowHandle() : nullptr;
    const double scale = window ? window->devicePixelRatio() : 2.0;
    const qint64 factor = std::max<qint64>(1, qint64(scale));
    // A preset width of 1920 gives 1920 at scale 2 (960 * 2), 2880 at scale 1.5 (factor 1), and
    // 960 without a window.
    return qint64(std::llround(double(preset.width / factor) * (window ? scale : 1.0)));
}

std::optional<QByteArray> PagePicture::jpeg(QWidget &view, const DevicePreset &preset)
{
    if (preset.width <= 0 || preset.height <= 0 || double(preset.width) * double(preset.height) > maxPixels)
        return std::nullopt;
    const qint64 width = pictureWidth(view, preset);
    const QImage grabbed = view.grab().toImage();
    if (width <= 0 || grabbed.isNull() || grabbed.width() <= 0)
        return std::nullopt;
    // The height follows the grab, not the preset; at least 1, so a very flat grab doesn't round
    // to nothing.
    const double height
        = std::max(1.0, std::round(double(grabbed.height()) * double(width) / grabbed.width()));
    // Checked again because a fractional scale can enlarge the picture past the preset's size, and
    // before the casts to int.
    if (double(width) * height > maxPixels)
        return std::nullopt;
    const QImage scaled
        = grabbed.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (scaled.isNull() || !scaled.save(&buffer, "JPEG", 80) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace vorn
