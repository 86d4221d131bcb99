#pragma once

#include "protocol/DevicePreset.h"

#include <QByteArray>
#include <optional>

class QWidget;

namespace vorn {

// The page picture of "live.look": what the web view shows, scaled to the preset's width as a
// snapshot in points would be, as JPEG at quality 0.8.
struct PagePicture
{
    // Pictures beyond this many pixels are refused: the panel lets any preset size through, and
    // the picture is held in memory several times over while it is scaled and encoded. An 8K
    // screen has 33 million.
    static constexpr double maxPixels = 64.0 * 1024 * 1024;

    // None for a preset side of 0 or less, a picture beyond maxPixels, or a grab or encoding
    // that fails.
    static std::optional<QByteArray> jpeg(QWidget &view, const DevicePreset &preset);
    // The picture's width in pixels: the preset's width over the whole part of the display's
    // scale (at least 1; 2 while the view is in no window), at the display's scale.
    static qint64 pictureWidth(const QWidget &view, const DevicePreset &preset);
};

} // namespace vorn
