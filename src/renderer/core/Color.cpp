/*
 * Fades colours and mixes them in OKLab. mixOklab() takes both sRGB colours through linear light
 * into OKLab, interpolates there and comes back by the inverse steps; the AppearanceColor methods
 * work on the light and the dark value separately, so their result still resolves by appearance.
 */
#include "renderer/core/Color.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

struct Oklab
{
    double l, a, b;
};

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    // A mix can come back with a slightly negative channel. It takes the straight branch, so
    // std::pow never sees a negative base, which would give NaN.
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Conversions after Björn Ottosson's published OKLab matrices.
Oklab toOklab(const QColor &color)
{
    const double r = toLinear(color.redF()), g = toLinear(color.greenF()), b = toLinear(color.blueF());
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return { 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
        1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
        0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s };
}

QColor fromOklab(const Oklab &lab, double alpha)
{
    const double l = std::pow(lab.l + 0.3963377774 * lab.a + 0.2158037573 * lab.b, 3);
    const double m = std::pow(lab.l - 0.1055613458 * lab.a - 0.0638541728 * lab.b, 3);
    const double s = std::pow(lab.l - 0.0894841775 * lab.a - 1.2914855480 * lab.b, 3);
    // Two displayable colours can have a mix outside sRGB, so each channel is clamped after
    // encoding.
    auto channel = [](double linear) { return std::clamp(fromLinear(linear), 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s)),
        float(channel(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s)),
        float(channel(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)),
        float(std::clamp(alpha, 0.0, 1.0)));
}

} // namespace

QColor mixOklab(const QColor &from, const QColor &to, double fraction)
{
    const Oklab a = toOklab(from), b = toOklab(to);
    // The fraction is not clamped: 0 gives `from`, 1 gives `to`, and values beyond extrapolate.
    // Black to white at 0.5 has l = 0.5, cubed to 0.125 linear, which encodes to about 0.39.
    const Oklab mixed { a.l + (b.l - a.l) * fraction, a.a + (b.a - a.a) * fraction,
        a.b + (b.b - a.b) * fraction };
    return fromOklab(mixed, from.alphaF() + (to.alphaF() - from.alphaF()) * fraction);
}

AppearanceColor AppearanceColor::opacity(double opacity) const
{
    // Opacities computed from data may leave 0…1 or be no number; QColor rounds a NaN alpha into
    // an integer, which is undefined, so such a value draws nothing.
    auto faded = [opacity](QColor color) {
        const double alpha = color.alphaF() * opacity;
        // An alpha of 0.5 with opacity 3 gives 1.5 and is cut to 1.
        color.setAlphaF(float(alpha >= 0 ? std::min(alpha, 1.0) : 0.0));
        return color;
    };
    return { faded(m_light), faded(m_dark) };
}

AppearanceColor AppearanceColor::mix(const AppearanceColor &other, double fraction) const
{
    return { mixOklab(m_light, other.m_light, fraction), mixOklab(m_dark, other.m_dark, fraction) };
}

} // namespace vorn
