#pragma once

#include "renderer/view/View.h"

#include <QImage>
#include <QUrl>
#include <functional>

namespace vorn {

class ImagePipeline;

// A picture shown by address at the size it is drawn: the placeholder until the pipeline has
// decoded it, then `content` of the decoded picture. The pixel size is the drawn size in points
// times the display scale that the environment carries under `displayScaleKey`, in device pixels
// per point (1 when unset).
// Where the environment carries RemoteImageStates, the picture keeps what it showed from one tree
// to the next: a picture that arrives after its placeholder fades in over 0.2 s, and a new
// address keeps the last picture on show until its own arrives.
struct RemoteImage
{
    static inline const QString displayScaleKey = QStringLiteral("displayScale");

    QUrl url;
    // The largest side the picture is drawn at, in points.
    double maxPoints = 0;
    std::function<View(const QImage &)> content;
    std::function<View()> placeholder;
    // The process's shared pipeline when none is given.
    ImagePipeline *pipeline = nullptr;

    // ceil(maxPoints × displayScale), at least 1; sizes that are not finite and positive count
    // as 1 and the result is bounded before it becomes a whole number.
    static int maxPixels(double maxPoints, double displayScale);

    View body() const;

private:
    View contentView(const QImage &image) const;
    View placeholderView() const;
};

} // namespace vorn
