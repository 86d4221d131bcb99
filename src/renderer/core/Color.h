#pragma once

#include "renderer/core/Geometry.h"

#include <QColor>
#include <variant>
#include <vector>

namespace vorn {

// The light or dark look a tree is drawn in.
enum class Appearance { Light, Dark };

// A colour that is resolved each time it is drawn, by the appearance it is drawn in. A plain
// colour has the same value in both.
class AppearanceColor
{
public:
    AppearanceColor() = default;
    AppearanceColor(QColor both)
        : m_light(both)
        , m_dark(both)
    {
    }
    AppearanceColor(QColor light, QColor dark)
        : m_light(light)
        , m_dark(dark)
    {
    }
    AppearanceColor(Qt::GlobalColor both)
        : AppearanceColor(QColor(both))
    {
    }

    QColor resolve(Appearance appearance) const { return appearance == Appearance::Dark ? m_dark : m_light; }
    QColor light() const { return m_light; }
    QColor dark() const { return m_dark; }

    // The same colour with its alpha multiplied by `opacity`.
    AppearanceColor opacity(double opacity) const;
    // The colour `fraction` of the way toward `other`, mixed per appearance in the OKLab space.
    AppearanceColor mix(const AppearanceColor &other, double fraction) const;

    friend bool operator==(const AppearanceColor &, const AppearanceColor &) = default;

private:
    QColor m_light = Qt::black;
    QColor m_dark = Qt::black;
};

// `fraction` of the way from `from` to `to` in OKLab, the perceptual space where equal steps look
// equal; alpha is mixed linearly.
QColor mixOklab(const QColor &from, const QColor &to, double fraction);

struct GradientStop
{
    AppearanceColor color;
    double location = 0;
};

struct LinearGradient
{
    std::vector<GradientStop> stops;
    UnitPoint startPoint = UnitPoint::top();
    UnitPoint endPoint = UnitPoint::bottom();
};

// What a shape is filled with.
using Fill = std::variant<AppearanceColor, LinearGradient>;

} // namespace vorn
