/*
 * Lays out chart buckets as labelled horizontal bars. The rows are built one at a time by row()
 * and stored in the list; body() then finds one scale for all of them and draws each bar as a
 * fraction of it. Sign is lost in the bar's length, since scale and fraction both use magnitudes,
 * but the value text still gets the signed number.
 */
#include "board/data/BarList.h"

#include "engine/ValueTexts.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

const DefChartData::Series *seriesNamed(const DefChartData &data, const QString &id)
{
    auto found = std::find_if(data.series.begin(), data.series.end(),
        [&](const DefChartData::Series &series) { return series.id == id; });
    return found == data.series.end() ? nullptr : &*found;
}

std::optional<double> finite(const std::optional<double> &value)
{
    return value && std::isfinite(*value) ? value : std::nullopt;
}

} // namespace

BarList::Row BarList::row(const DefChartData &data, std::size_t index,
    const std::vector<AppearanceColor> &seriesColors, const AppearanceColor &accent)
{
    const DefChartData::Bucket &bucket = data.axis[index];
    // A lone series is indexed by bucket position whatever its id; with several, the bucket key
    // picks the series, and no match leaves the value missing. The index itself must lie within
    // the axis.
    const DefChartData::Series *series
        = data.series.size() == 1 ? &data.series.front() : seriesNamed(data, bucket.key);
    Row row { bucket.label, std::nullopt, accent };
    if (series && index < series->values.size())
        row.value = finite(series->values[index]);
    if (data.chart.color && !data.series.empty()) {
        const DefChartData::Series *colored = seriesNamed(data, bucket.key);
        // The offset into the series array doubles as the index into the parallel colour list. A
        // bucket that names no series takes the first colour.
        const std::size_t position = colored ? std::size_t(colored - data.series.data()) : 0;
        if (position < seriesColors.size())
            row.color = seriesColors[position];
    }
    return row;
}

double BarList::scaleTop(const std::vector<Row> &rows)
{
    // Starting at 1 keeps the division in fraction() away from zero and stops small values from
    // filling the bar: a largest value of 0.5 draws at half length.
    double top = 1;
    for (const Row &row : rows)
        top = std::max(top, std::abs(row.value.value_or(0)));
    return top;
}

double BarList::fraction(const std::optional<double> &value, double top)
{
    if (!value || *value == 0)
        return 0;
    // With a top of 200, a value of 1 would give 0.005 and is raised to 0.015, while -50 gives
    // 0.25.
    return std::max(std::abs(*value) / top, minimumFraction);
}

QString BarList::valueText(const std::optional<double> &value) const
{
    if (!value)
        return QStringLiteral("—");
    return format.aggregateText(field ? &*field : nullptr, op, *value).value_or(formatNumber(*value));
}

View BarList::body() const
{
    const double top = scaleTop(rows);
    std::vector<View> views;
    for (const Row &row : rows) {
        View line = HStack({ Text(row.label), Spacer(),
            Text(valueText(row.value)).font(Font::system(14, FontWeight::Semibold).monospacedDigit()) });
        View bar
            = ProgressBar { .fraction = fraction(row.value, top), .color = row.color, .trackOpacity = 0.15 }
                  .body();
        views.push_back(VStack({ std::move(line), std::move(bar) })
                            .alignment(HorizontalAlignment::Leading)
                            .spacing(4)
                            .font(Font::system(14)));
    }
    return VStack(std::move(views)).alignment(HorizontalAlignment::Leading).spacing(8);
}

} // namespace vorn
