#pragma once

#include "definitions/DefField.h"
#include "engine/DefChartData.h"
#include "engine/DefFormat.h"
#include "renderer/Renderer.h"

#include <QString>
#include <optional>
#include <vector>

namespace vorn {

// The body of a chart over categories: per bucket its label, its value text and a bar whose
// length is the value's share of the largest magnitude.
struct BarList
{
    struct Row
    {
        QString label;
        std::optional<double> value;
        AppearanceColor color;
    };

    // The shortest bar of a value that is not zero, as a fraction of the full length.
    static constexpr double minimumFraction = 0.015;

    std::vector<Row> rows;
    // For the value texts.
    std::optional<DefField> field;
    QString op;
    DefFormat format;

    // The row of the bucket at `index`. One series gives its value there; several give the value
    // of the series named like the bucket. Series colours (parallel to the series) apply when the
    // chart splits series by colour, the accent otherwise. A value that is not finite counts as
    // missing.
    static Row row(const DefChartData &data, std::size_t index,
        const std::vector<AppearanceColor> &seriesColors, const AppearanceColor &accent);

    // The largest magnitude among the values, and never below 1.
    static double scaleTop(const std::vector<Row> &rows);
    // 0 for a missing or zero value, else the value's share of `top`, at least the minimum.
    static double fraction(const std::optional<double> &value, double top);
    // "—" for a missing value, else the aggregate's text.
    QString valueText(const std::optional<double> &value) const;

    View body() const;
};

} // namespace vorn
