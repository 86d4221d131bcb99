#pragma once

#include "definitions/LiveDrawing.h"
#include "renderer/view/View.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace vorn {

class RemoteImageStates;

// The view of a live session's drawing: a 640 × 360 stage, scaled to fit `size` and centred in
// it, on a nearly black background filling `size`, in the dark scheme with white as its
// foreground. It draws the drawing's node tree, or says who is connected while there is no
// drawing or the drawing's definition does not read.
struct LiveCanvas
{
    static constexpr double stageWidth = 640;
    static constexpr double stageHeight = 360;
    // The longest side of a picture; a larger one would need gigabytes before it is refused.
    static constexpr int maxPictureSide = 16384;

    std::optional<LiveDrawing> drawing;
    QString by;
    QSizeF size;
    // What the drawing's pictures keep from one tree of it to the next; without it they keep
    // nothing (a picture of the canvas drawn once).
    std::shared_ptr<RemoteImageStates> pictures = nullptr;

    // The stage's scale: the smaller of the two ratios; 1 for a size with a side that is not a
    // positive finite number, which is drawn as the bare stage.
    double scale() const;
    View body() const;

    // The canvas painted off screen at scale 1 and a device pixel ratio of 1, exactly `size`
    // pixels; a null image for an empty size or one beyond maxPictureSide.
    QImage image() const;
    // image() as JPEG at quality 0.8; none when there is no image or encoding fails.
    std::optional<QByteArray> jpeg() const;

private:
    // The space drawn into: `size`, or the bare stage when `size` cannot be drawn.
    QSizeF space() const;
    View stage(double scale) const;
};

} // namespace vorn
