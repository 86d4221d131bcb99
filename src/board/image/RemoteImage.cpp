/*
 * Chooses what to draw from the environment each time the reader runs. Without states it asks the
 * pipeline directly; with them it takes a numbered place, under which they track the load, the
 * last picture and the fade.
 */
#include "board/image/RemoteImage.h"

#include "board/animation/CrossFade.h"
#include "board/image/ImagePipeline.h"
#include "board/image/RemoteImageStates.h"
#include "renderer/view/ViewBuilders.h"

#include <algorithm>
#include <cmath>

namespace vorn {

int RemoteImage::maxPixels(double maxPoints, double displayScale)
{
    const double pixels = maxPoints * (displayScale > 0 && std::isfinite(displayScale) ? displayScale : 1);
    // Written as a negation so that NaN, which fails every comparison, gives 1 as well.
    if (!(pixels > 1))
        return 1;
    // Bounded while still a double, since a value too large for int has no defined conversion. For
    // example, 100.3 points at a scale of 2 are 200.6 pixels, rounded up to 201.
    return int(std::ceil(std::min(pixels, double(ImagePipeline::maxPixelSide))));
}

View RemoteImage::body() const
{
    // The place in the drawing's states, given when the tree is first laid out and kept while
    // the tree lasts.
    auto place = std::make_shared<std::optional<int>>();
    return EnvironmentReader([image = *this, place](const Environment &environment) {
        const auto value = [&](const QString &key) {
            auto found = environment.values.find(key);
            return found != environment.values.end() ? found->second : QVariant();
        };
        const QVariant scale = value(displayScaleKey);
        const int pixels = maxPixels(image.maxPoints, scale.isValid() ? scale.toDouble() : 1);
        ImagePipeline &images = image.pipeline ? *image.pipeline : ImagePipeline::shared();
        const auto states
            = value(RemoteImageStates::environmentKey).value<std::shared_ptr<RemoteImageStates>>();
        if (!states) {
            const QImage decoded = images.request(image.url, pixels);
            return decoded.isNull() ? image.placeholderView() : image.contentView(decoded);
        }
        // Taken once, as a second run of the reader with a new number would lose the picture's
        // state.
        if (!*place)
            *place = states->nextPlace();
        const RemoteImageStates::Shown shown = states->show(**place, images, image.url, pixels);
        if (shown.image.isNull())
            return image.placeholderView();
        // A fade that is not running comes back as an empty weak pointer, so the content is drawn
        // alone.
        if (shown.fade.expired())
            return image.contentView(shown.image);
        return crossFade(image.placeholderView(), image.contentView(shown.image), shown.fade);
    });
}

View RemoteImage::contentView(const QImage &image) const
{
    return content ? content(image) : View();
}

View RemoteImage::placeholderView() const
{
    return placeholder ? placeholder() : View();
}

} // namespace vorn
