#pragma once

#include "definitions/ColorPair.h"
#include "definitions/DefField.h"
#include "engine/CategoryOrder.h"
#include "engine/DefChart.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace vorn {

struct DefQueryContext;
struct DefRow;
struct DefTheme;

// What a chart view draws: the x axis as buckets, and per series one aggregated value per
// bucket with its colours. Every series has exactly one value per bucket, in axis order.
struct DefChartData
{
    struct Bucket
    {
        // Identifies the bucket within the axis and across the layers of one chart.
        QString key;
        // The category's display text; empty for a time bucket.
        QString label;
        // The start of a time bucket; none for a category bucket.
        std::optional<QDateTime> at;

        friend bool operator==(const Bucket &, const Bucket &) = default;
    };

    struct Series
    {
        QString id;
        QString label;
        ColorPair color;
        // None where the bucket holds no rows (op "count" gives 0 there) or the op gives no value.
        std::vector<std::optional<double>> values;
        // Set for the series of a layered chart; others draw with the chart's mark.
        std::optional<DefChart::Mark> mark;

        friend bool operator==(const Series &, const Series &) = default;
    };

    // A time axis never holds more buckets than this.
    static constexpr int maxTimeBuckets = 400;

    DefChart chart;
    std::vector<Bucket> axis;
    std::vector<Series> series;
    // The measured field, for number texts and the unit caption.
    std::optional<DefField> field;

    // Runs the chart's query over the drawing's rows and lays out axis and series. Never fails:
    // a chart with nothing to show has no buckets, no series, or only empty values.
    static DefChartData build(const DefChart &chart, const DefQueryContext &context, const DefTheme &theme,
        const ColorPair &accent);

    // True when no series holds any value.
    bool isEmpty() const;

    // Stable, ascending by start; buckets without a start first.
    static void sortAxis(std::vector<Bucket> &axis);
    // The last bucket whose start is at or before the row's date; -1 for a row without a date
    // or before the first start.
    static qsizetype timeBucketIndex(
        const DefRow &row, const QString &field, const std::vector<QDateTime> &starts);
    // The first category equal to the row's value of the field; -1 when none is.
    static qsizetype categoryBucketIndex(
        const DefRow &row, const std::vector<CategoryValue> &categories, const QString &field);
    static bool matchesCategory(const DefRow &row, const QString &colorField, const CategoryValue &category);

    // The colours of exactly two series or two layers, in order.
    static const std::vector<ColorPair> &twoSeriesPalette();
};

// The first "x-period" text in a query's transform, which bounds a time axis from below. A
// negated predicate keeps the rows outside its period, so periods under "not" do not count.
std::optional<QString> findPeriod(const JSONValue &value);

} // namespace vorn
