#include "board/image/RemoteImage.h"

#include "board/image/ImagePipeline.h"
#include "renderer/view/ViewBuilders.h"

#include <algorithm>
#include <cmath>

namespace vorn {

int RemoteImage::maxPixels(double maxPoints, double displayScale)
{
    const double pixels = maxPoints * (displayScale > 0 && std::isfinite(displayScale) ? displayScale : 1);
    if (!(pixels > 1))
        return 1;
    return int(std::ceil(std::min(pixels, double(ImagePipeline::maxPixelSide))));
}

View RemoteImage::body() const
{
    return EnvironmentReader([image = *this](const Environment &environment) {
        auto scale = environment.values.find(displayScaleKey);
        const double displayScale = scale != environment.values.end() ? scale->second.toDouble() : 1;
        ImagePipeline &images = image.pipeline ? *image.pipeline : ImagePipeline::shared();
        const QImage decoded = images.request(image.url, maxPixels(image.maxPoints, displayScale));
        if (decoded.isNull())
            return image.placeholder ? image.placeholder() : View();
        return image.content ? image.content(decoded) : View();
    });
}

} // namespace vorn
