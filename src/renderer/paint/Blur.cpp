#include "renderer/paint/Blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn {

namespace {

// One box pass over a line of premultiplied pixels (4 channels), `stride` apart.
void boxLine(uchar *line, int count, int stride, int radius, std::vector<int> &scratch)
{
    scratch.assign(std::size_t(count) * 4, 0);
    const int window = 2 * radius + 1;
    for (int channel = 0; channel < 4; ++channel) {
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += line[std::clamp(i, 0, count - 1) * stride + channel];
        for (int i = 0; i < count; ++i) {
            scratch[std::size_t(i) * 4 + channel] = sum / window;
            sum += line[std::clamp(i + radius + 1, 0, count - 1) * stride + channel];
            sum -= line[std::clamp(i - radius, 0, count - 1) * stride + channel];
        }
    }
    for (int i = 0; i < count; ++i) {
        for (int channel = 0; channel < 4; ++channel)
            line[i * stride + channel] = uchar(scratch[std::size_t(i) * 4 + channel]);
    }
}

} // namespace

void blurImage(QImage &image, double radius)
{
    // Three passes of width w give a Gaussian of sigma w / 2; the platform's radius is about 2 sigma.
    if (!std::isfinite(radius))
        return;
    const int box = int(std::round(std::clamp(radius, 0.0, 512.0) / 2));
    if (box <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < image.height(); ++y)
            boxLine(image.scanLine(y), image.width(), 4, box, scratch);
        uchar *bits = image.bits();
        for (int x = 0; x < image.width(); ++x)
            boxLine(bits + x * 4, image.height(), int(image.bytesPerLine()), box, scratch);
    }
}

} // namespace vorn
