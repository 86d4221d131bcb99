#pragma once

#include <QByteArray>
#include <QImage>

namespace vorn {

// Decodes the first picture in `bytes` with its orientation applied and its longer side at most
// `maxPixels` (smaller pictures keep their size). Safe to call from any thread. A null image when
// the bytes are no picture, their size cannot be read up front, or the picture has more than
// `maxSourcePixels` pixels: most formats decode at full size before scaling, so the source size
// is what a decode costs.
QImage decodeThumbnail(const QByteArray &bytes, int maxPixels, qint64 maxSourcePixels);

} // namespace vorn
