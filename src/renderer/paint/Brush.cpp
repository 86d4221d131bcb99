#include "renderer/paint/Brush.h"

#include <QLinearGradient>

namespace vorn {

QBrush brushFor(const Fill &fill, Appearance appearance, const QRectF &rect)
{
    if (const auto *color = std::get_if<AppearanceColor>(&fill))
        return QBrush(color->resolve(appearance));
    const auto &gradient = std::get<LinearGradient>(fill);
    QLinearGradient linear(gradient.startPoint.in(rect), gradient.endPoint.in(rect));
    for (const GradientStop &stop : gradient.stops)
        linear.setColorAt(std::clamp(stop.location, 0.0, 1.0), stop.color.resolve(appearance));
    return QBrush(linear);
}

} // namespace vorn
