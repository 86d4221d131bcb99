#pragma once

#include "protocol/Result.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace vorn {

// Why bytes gave no picture.
struct DecodeFailure
{
    enum class Reason { NotAPicture, TooLarge };

    Reason reason = Reason::NotAPicture;
    // The size the picture announces before any pixel is decoded; empty when it announces none.
    QSize announced;
};

// The most pixels a picture may announce, checked before any pixel is decoded.
struct DecodeBudget
{
    // For formats that decode at full size before scaling (PNG, BMP, GIF and the like): the
    // source is what the decode holds.
    qint64 fullSizePixels = 0;
    // For JPEG, which decodes straight to a fraction of its size: a baseline file holds little
    // more than the size asked for, a progressive one its coefficients (2 bytes a sample).
    qint64 scaledPixels = 0;
};

// Decodes the first picture in `bytes` with its orientation applied and its longer side at most
// `maxPixels` (smaller pictures keep their size), whatever size the decoder itself gives back.
// Safe to call from any thread. Fails when the bytes are no picture or their size cannot be read
// up front, and when the picture announces more pixels than `budget` allows for its format.
Result<QImage, DecodeFailure> decodeThumbnail(const QByteArray &bytes, int maxPixels, DecodeBudget budget);

} // namespace vorn
