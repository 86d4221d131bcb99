#pragma once

#include "definitions/LiveDrawing.h"
#include "renderer/view/View.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

namespace vorn {

// The view of a live session's drawing: a 640 × 360 stage, scaled to fit `size` and centred in
// it, nearly black, with white as its foreground. Until node trees can be drawn the stage says
// who is connected, which is also what it shows for a drawing it cannot draw.
struct LiveCanvas
{
    static constexpr double stageWidth = 640;
    static constexpr double stageHeight = 360;
    // The longest side of a picture; a larger one would need gigabytes before it is refused.
    static constexpr int maxPictureSide = 16384;

    std::optional<LiveDrawing> drawing;
    QString by;
    QSizeF size;

    // The stage's scale: the smaller of the two ratios.
    double scale() const;
    View body() const;

    // The canvas painted off screen at scale 1, exactly `size` pixels; a null image for an empty
    // size or one beyond maxPictureSide.
    QImage image() const;
    // image() as JPEG at quality 0.8; none when there is no image or encoding fails.
    std::optional<QByteArray> jpeg() const;
};

} // namespace vorn
