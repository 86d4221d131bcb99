/*
 * Computes a chart's buckets, series and values from the rows its query keeps. A plain chart gives
 * each row a series and a bucket, sorts these cells so that one forward walk meets every series
 * and bucket in turn, and aggregates each cell. A layered chart builds its layers one by one,
 * merges their buckets by key and lines up each layer's values on the merged axis. The public
 * lookups at the end place a single row by the same date and equality rules.
 */
#include "engine/DefChartData.h"

#include "definitions/DefTheme.h"
#include "definitions/Palettes.h"
#include "engine/ColorNames.h"
#include "engine/DefQueryContext.h"
#include "engine/RowFieldReader.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

double secondsOf(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

// The moments whose UTC year has four digits, as milliseconds since 1970.
constexpr qint64 firstFourDigitYearMSecs = -30610224000000; // 1000-01-01T00:00:00Z
constexpr qint64 endOfFourDigitYearsMSecs = 253402300800000; // 10000-01-01T00:00:00Z

// A row's date on a time axis: its value's sort key when that is a number (a date text as its
// moment, a plain number as seconds, a boolean as 1 or 0).
std::optional<double> rowSeconds(const DefRow &row, RowFieldReader &reader, bool readsTime)
{
    // A row's time reads as its ISO-8601 text of whole seconds, which is slow to write and read
    // again for every row; within the years that text can hold, the floor of the time is the same.
    if (readsTime && row.at && row.at->isValid()) {
        // Floor and not truncation, so a time before 1970 goes to the earlier second: -1500 ms
        // gives -2.
        const qint64 msecs = row.at->toMSecsSinceEpoch();
        if (msecs >= firstFourDigitYearMSecs && msecs < endOfFourDigitYearsMSecs)
            return std::floor(double(msecs) / 1000.0);
    }
    const JSONValue *value = reader.read(row);
    if (!value)
        return std::nullopt;
    const SortKey key = SortKey::of(*value);
    // A not-a-number compares false with every start, so the binary search would put it in the
    // last bucket.
    if (!key.isNumber() || std::isnan(key.number()))
        return std::nullopt;
    return key.number();
}

// Starts ascend strictly, so a binary search finds the last start at or before the date.
qsizetype bucketAt(double seconds, const std::vector<double> &starts)
{
    // With the starts 0, 60 and 120, the date 60 gives 1, 59.9 gives 0 and 500 gives 2. A date
    // before the first start gives -1, as does an empty list.
    const auto after = std::upper_bound(starts.begin(), starts.end(), seconds);
    return qsizetype(after - starts.begin()) - 1;
}

// Distinct category values in first-occurrence order, and a lookup from value to position.
// Hashing agrees with JSONValue equality, so equal values share a position; a not-a-number
// equals nothing and is found nowhere.
class CategoryIndex
{
public:
    // The position of `value` (null for absent), added at the end when new.
    std::size_t add(const JSONValue *value)
    {
        // The absent value is kept beside the map, since there is no JSONValue to hash for it. It
        // is a category apart from a JSON null.
        if (!value) {
            if (!m_absent) {
                m_absent = m_values.size();
                m_values.push_back(std::nullopt);
            }
            return *m_absent;
        }
        // The size is taken before the push below, so it is the position the new value is about to
        // get.
        const auto [entry, added] = m_positions.try_emplace(*value, m_values.size());
        if (added)
            m_values.push_back(*value);
        return entry->second;
    }

    const std::vector<CategoryValue> &values() const { return m_values; }

    // Replaces the order of the values with `ordered`, the same values. Returns the new position
    // of each old one; -1 for a value found nowhere, one that equals nothing, not even itself.
    std::vector<qsizetype> reorder(std::vector<CategoryValue> ordered)
    {
        // Old positions must be looked up before the members are replaced further down. If the
        // values were b, a and the new order is a, b, the result is 1, 0.
        std::vector<qsizetype> moved(m_values.size(), -1);
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            const qsizetype old = ordered[i] ? position(*ordered[i]) : m_absent ? qsizetype(*m_absent) : -1;
            if (old >= 0)
                moved[std::size_t(old)] = qsizetype(i);
        }
        m_values = std::move(ordered);
        m_positions.clear();
        m_absent.reset();
        for (std::size_t i = 0; i < m_values.size(); ++i) {
            if (m_values[i])
                m_positions.try_emplace(*m_values[i], i);
            else
                m_absent = i;
        }
        return moved;
    }

private:
    qsizetype position(const JSONValue &value) const
    {
        auto it = m_positions.find(value);
        return it == m_positions.end() ? -1 : qsizetype(it->second);
    }

    std::vector<CategoryValue> m_values;
    std::unordered_map<JSONValue, std::size_t> m_positions;
    std::optional<std::size_t> m_absent;
};

// A field's categories in order, and the position of each row's value among them (-1 for none).
struct RowCategories
{
    CategoryIndex index;
    // Parallel to the rows passed to orderedCategories.
    std::vector<qsizetype> rowPositions;
};

// The display order is known only once all values have been seen. Rows therefore first get
// positions in order of appearance, which are then translated through the moved table, with no
// search through the categories for each row.
RowCategories orderedCategories(const std::vector<const DefRow *> &rows, const QString &field, const DefModel &model)
{
    RowCategories categories;
    categories.rowPositions.reserve(rows.size());
    RowFieldReader reader(field);
    for (const DefRow *row : rows)
        categories.rowPositions.push_back(qsizetype(categories.index.add(reader.read(*row))));
    const std::vector<qsizetype> moved
        = categories.index.reorder(categoryOrder(model, field, categories.index.values()));
    for (qsizetype &position : categories.rowPositions)
        position = moved[std::size_t(position)];
    return categories;
}

// None leaves the choice to seriesColors. The theme is asked for the category's own text first, so
// a theme colour named "done" wins over the tone of an option "done".
std::optional<ColorPair> explicitColor(
    const CategoryValue &category, const QString &colorField, const DefTheme &theme, const DefModel &model)
{
    const std::optional<QString> text = category ? category->string() : std::nullopt;
    if (!text)
        return std::nullopt;
    if (auto themed = theme.colors.find(*text); themed != theme.colors.end())
        return themed->second;
    // Kinds are not fields with options, so past this point there is no tone to find.
    if (colorField == u"kind")
        return std::nullopt;
    const std::optional<DefField> field = model.field(colorField);
    if (!field)
        return std::nullopt;
    const std::optional<DefOption> option = field->option(*text);
    if (!option || !option->tone)
        return std::nullopt;
    return ColorNames::named(*option->tone, theme);
}

// Gives one colour for each category, in the same order; buildPlain relies on that when it indexes
// the result by series.
std::vector<ColorPair> seriesColors(const std::vector<CategoryValue> &categories,
    const std::optional<QString> &colorField, const DefTheme &theme, const DefModel &model,
    const ColorPair &accent)
{
    std::vector<std::optional<ColorPair>> explicitColors;
    bool anyExplicit = false;
    for (const CategoryValue &category : categories) {
        explicitColors.push_back(
            colorField ? explicitColor(category, *colorField, theme, model) : std::nullopt);
        anyExplicit = anyExplicit || explicitColors.back();
    }

    std::vector<ColorPair> colors;
    // A single explicit colour is enough to use the series palette for the others, even with only
    // one or two categories.
    if (categories.size() >= 3 || anyExplicit) {
        const std::vector<ColorPair> &palette = seriesPalette();
        std::size_t next = 0;
        for (const std::optional<ColorPair> &color : explicitColors) {
            if (color) {
                colors.push_back(*color);
            } else {
                // Explicit colours use up no palette entry: with four categories of which only the
                // second is explicit, the others get entries 0, 1 and 2. The palette starts over
                // when it runs out.
                colors.push_back(palette[next % palette.size()]);
                ++next;
            }
        }
    } else if (categories.size() == 2) {
        colors = DefChartData::twoSeriesPalette();
    } else {
        colors.assign(categories.size(), accent);
    }
    return colors;
}

struct Axis
{
    std::vector<DefChartData::Bucket> buckets;
    // The bucket of each row, or -1.
    std::vector<qsizetype> rowBuckets;
};

// Needs a dimension with a unit. Dates are read once and kept, because the earliest one decides
// where the axis starts and rows can be placed only when all starts are known.
Axis timeAxis(const DefChart &chart, const DefQueryContext &context, const std::vector<const DefRow *> &rows)
{
    const DefFormat::Unit unit = *chart.dimension.unit;
    std::vector<std::optional<double>> rowDates;
    rowDates.reserve(rows.size());
    std::optional<double> earliest;
    RowFieldReader reader(chart.dimension.field);
    const bool readsTime = chart.dimension.field == u"at";
    for (const DefRow *row : rows) {
        rowDates.push_back(rowSeconds(*row, reader, readsTime));
        if (rowDates.back() && (!earliest || *rowDates.back() < *earliest))
            earliest = rowDates.back();
    }

    // Without a usable date the axis starts at the unit that holds asOf.
    QDateTime first = context.asOf;
    // Seconds beyond QDateTime's range cannot start an axis; such rows still fall in its last
    // bucket.
    if (earliest && std::abs(*earliest) < 1e14)
        first
            = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(*earliest * 1000.0)), context.format.timeZone);
    // A period can move the start later but not earlier. Rows dated before the first bucket get -1
    // and stay out of the chart.
    if (chart.transform) {
        if (std::optional<QString> period = findPeriod(*chart.transform))
            first = std::max(first, context.periodStart(*period));
    }

    Axis axis;
    std::vector<double> starts;
    // Steps by calendar unit and not by a fixed number of seconds, as months and days vary in
    // length. By month, an earliest row on 20 March and an asOf of 15 May give the starts 1 March,
    // 1 April and 1 May. The bucket limit bounds the loop when the dates reach far back.
    std::optional<QDateTime> cursor = context.format.startOfUnit(first, unit);
    while (cursor && cursor->isValid() && *cursor <= context.asOf
        && axis.buckets.size() < std::size_t(DefChartData::maxTimeBuckets)) {
        starts.push_back(secondsOf(*cursor));
        // The key depends on the start alone, so layers with the same unit produce matching keys
        // for the same bucket. The label stays empty here; the start itself is passed along.
        axis.buckets.push_back({ secondsKey(starts.back()), QString(), *cursor });
        cursor = context.format.calendar.adding(unit, 1, *cursor);
    }
    axis.rowBuckets.reserve(rows.size());
    for (const std::optional<double> &date : rowDates)
        axis.rowBuckets.push_back(date ? bucketAt(*date, starts) : -1);
    return axis;
}

// Each distinct value is a bucket, so a row's category position serves directly as its bucket
// index. These buckets carry no date, which is how sortAxis tells them from time buckets.
Axis categoryAxis(const DefChart &chart, const DefQueryContext &context, const std::vector<const DefRow *> &rows)
{
    const QString &field = chart.dimension.field;
    RowCategories categories = orderedCategories(rows, field, context.model);
    Axis axis;
    for (const CategoryValue &value : categories.index.values())
        axis.buckets.push_back(
            { categoryKey(value), categoryLabel(context.model, field, value), std::nullopt });
    axis.rowBuckets = std::move(categories.rowPositions);
    return axis;
}

// A placed row's cell. The cells are visited cell by cell, and within a cell in query order.
struct Cell
{
    std::size_t series;
    std::size_t bucket;
    std::size_t row;
};

// The cells in the order of `key`, each below `keyCount`, equal keys in the order they came: one
// counting pass, whose cost grows with the cells and the keys but not with their product.
std::vector<Cell> sortedByKey(const std::vector<Cell> &cells, std::size_t keyCount, std::size_t Cell::*key)
{
    // The keys 1, 0, 1 with a keyCount of 2 are counted as 0, 1, 2 and summed to 0, 1, 3: key 0
    // begins at slot 0 and key 1 at slot 1.
    std::vector<std::size_t> starts(keyCount + 1, 0);
    for (const Cell &cell : cells)
        ++starts[cell.*key + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<Cell> sorted(cells.size());
    // Each placement moves its key's start on by one, which keeps equal keys in their incoming
    // order.
    for (const Cell &cell : cells)
        sorted[starts[cell.*key]++] = cell;
    return sorted;
}

DefChartData buildPlain(
    const DefChart &chart, const DefQueryContext &context, const DefTheme &theme, const ColorPair &accent)
{
    // The transform alone does not say what it runs on, so it is wrapped with a data source. An
    // absent transform becomes an empty list of steps.
    const JSONValue query(JSONValue::Object {
        { u"data"_s, JSONValue(context.model.records ? u"records"_s : u"notes"_s) },
        { u"transform"_s, chart.transform.value_or(JSONValue(JSONValue::Array())) },
    });
    const std::vector<const DefRow *> rows = context.keptRows(query, {});

    // Without a colour field a single absent category stands in, so the loops below produce
    // exactly one series.
    RowCategories categories;
    if (chart.color)
        categories = orderedCategories(rows, *chart.color, context.model);
    else
        categories.index.add(nullptr);
    const std::vector<CategoryValue> &categoryValues = categories.index.values();
    const std::vector<ColorPair> colors
        = seriesColors(categoryValues, chart.color, theme, context.model, accent);

    // Both are needed: a date field without a unit is charted by its distinct values, and so is a
    // field with a unit that holds no dates.
    const bool timed = chart.dimension.temporal && chart.dimension.unit;
    Axis axis = timed ? timeAxis(chart, context, rows) : categoryAxis(chart, context, rows);

    std::vector<Cell> placed;
    placed.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const qsizetype bucket = axis.rowBuckets[i];
        // Without a colour field rowPositions is empty and must not be indexed.
        const qsizetype series = chart.color ? categories.rowPositions[i] : 0;
        if (bucket >= 0 && series >= 0)
            placed.push_back({ std::size_t(series), std::size_t(bucket), i });
    }
    // The less significant key goes first. The second sort keeps equal series in bucket order, so
    // the result runs by series, then bucket, then query order; swapped, the walk below would skip
    // cells.
    placed = sortedByKey(placed, axis.buckets.size(), &Cell::bucket);
    placed = sortedByKey(placed, categoryValues.size(), &Cell::series);

    DefChartData data;
    data.chart = chart;
    const bool counting = chart.measure.op == u"count";
    // Moves forward only, through all series and buckets. This works because the loops visit the
    // cells in exactly the sorted order.
    auto next = placed.begin();
    std::vector<const DefRow *> cellRows;
    std::optional<RowFieldReader> measured;
    if (chart.measure.field)
        measured.emplace(*chart.measure.field);
    for (std::size_t s = 0; s < categoryValues.size(); ++s) {
        const CategoryValue &category = categoryValues[s];
        DefChartData::Series series;
        series.id = category ? categoryKey(category) : chart.title;
        series.label = chart.color ? categoryLabel(context.model, *chart.color, category) : chart.title;
        series.color = colors[s];
        series.values.reserve(axis.buckets.size());
        for (std::size_t b = 0; b < axis.buckets.size(); ++b) {
            cellRows.clear();
            for (; next != placed.end() && next->series == s && next->bucket == b; ++next)
                cellRows.push_back(rows[next->row]);
            // A cell without rows is a gap, since nothing can be averaged or compared there. A
            // count is still aggregated, as having no rows is an answer for it.
            if (cellRows.empty() && !counting)
                series.values.push_back(std::nullopt);
            else
                series.values.push_back(DefQueryContext::aggregate(
                    cellRows, chart.measure.op, measured ? &*measured : nullptr));
        }
        data.series.push_back(std::move(series));
    }
    // Moved only after the loops, which still read the number of buckets.
    data.axis = std::move(axis.buckets);
    if (chart.measure.field)
        data.field = context.model.field(*chart.measure.field);
    return data;
}

// Each layer runs its own query and gets its own axis, so the layers may have different buckets.
// Layers with the buckets January, February and February, March share an axis of three, with a gap
// in each series.
DefChartData buildLayered(
    const DefChart &chart, const DefQueryContext &context, const DefTheme &theme, const ColorPair &accent)
{
    const std::vector<DefChart::Layer> &layers = *chart.layers;
    std::vector<DefChartData> built;
    for (const DefChart::Layer &layer : layers)
        built.push_back(DefChartData::build(layer.chart, context, theme, accent));

    DefChartData data;
    data.chart = chart;
    std::unordered_map<QString, bool> kept;
    for (const DefChartData &layer : built) {
        // The first layer to bring a key supplies the bucket; later ones with an equal key add
        // nothing.
        for (const DefChartData::Bucket &bucket : layer.axis) {
            if (kept.try_emplace(bucket.key, true).second)
                data.axis.push_back(bucket);
        }
    }
    DefChartData::sortAxis(data.axis);

    for (std::size_t l = 0; l < layers.size(); ++l) {
        std::unordered_map<QString, std::optional<double>> byKey;
        // A layer contributes one series, its first. A layer without any, as when a colour field
        // finds no rows, becomes a gap in every bucket.
        if (!built[l].series.empty()) {
            const DefChartData::Series &first = built[l].series.front();
            for (std::size_t b = 0; b < built[l].axis.size(); ++b)
                byKey.insert_or_assign(built[l].axis[b].key, first.values[b]);
        }
        DefChartData::Series series;
        series.id = layers[l].label;
        series.label = layers[l].label;
        // Indexing the pair by layer is valid only for two layers; a single layer takes the
        // accent.
        series.color = layers.size() == 2 ? DefChartData::twoSeriesPalette()[l] : accent;
        series.mark = layers[l].chart.mark;
        for (const DefChartData::Bucket &bucket : data.axis) {
            auto it = byKey.find(bucket.key);
            series.values.push_back(it == byKey.end() ? std::nullopt : it->second);
        }
        data.series.push_back(std::move(series));
    }
    if (!built.empty())
        data.field = built.front().field;
    return data;
}

} // namespace

DefChartData DefChartData::build(
    const DefChart &chart, const DefQueryContext &context, const DefTheme &theme, const ColorPair &accent)
{
    if (chart.layers)
        return buildLayered(chart, context, theme, accent);
    return buildPlain(chart, context, theme, accent);
}

// A zero is a value, so a chart of zeros is not empty. A chart without series is, and so is one
// that holds nothing but gaps.
bool DefChartData::isEmpty() const
{
    for (const Series &one : series) {
        for (const std::optional<double> &value : one.values) {
            if (value)
                return false;
        }
    }
    return true;
}

void DefChartData::sortAxis(std::vector<Bucket> &axis)
{
    std::stable_sort(axis.begin(), axis.end(), [](const Bucket &a, const Bucket &b) {
        // Buckets without a date come before dated ones. Two undated ones compare as equal, so the
        // stable sort leaves them in the order they were merged.
        if (!a.at || !b.at)
            return !a.at && b.at;
        return *a.at < *b.at;
    });
}

// Reads the date through rowSeconds as timeAxis does, so a row is found in the bucket that counted
// it. The starts must ascend; -1 means no date or one before the first start.
qsizetype DefChartData::timeBucketIndex(
    const DefRow &row, const QString &field, const std::vector<QDateTime> &starts)
{
    RowFieldReader reader(field);
    const std::optional<double> seconds = rowSeconds(row, reader, field == u"at");
    if (!seconds)
        return -1;
    std::vector<double> startSeconds;
    startSeconds.reserve(starts.size());
    for (const QDateTime &start : starts)
        startSeconds.push_back(secondsOf(start));
    return bucketAt(*seconds, startSeconds);
}

// Gives -1 when no category matches, unlike categoryIndex, which gives the length. A row without
// the field matches the missing category.
qsizetype DefChartData::categoryBucketIndex(
    const DefRow &row, const std::vector<CategoryValue> &categories, const QString &field)
{
    const CategoryValue value = row.value(field);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (categories[i] == value)
            return qsizetype(i);
    }
    return -1;
}

bool DefChartData::matchesCategory(
    const DefRow &row, const QString &colorField, const CategoryValue &category)
{
    return row.value(colorField) == category;
}

const std::vector<ColorPair> &DefChartData::twoSeriesPalette()
{
    static const std::vector<ColorPair> palette { { u"#C04625"_s, u"#E07A5F"_s },
        { u"#2770BC"_s, u"#4A90D9"_s } };
    return palette;
}

// Searches depth first and returns the first period found. An object's own "x-period" is tried
// before its members, and one that is not a text does not end the search.
std::optional<QString> findPeriod(const JSONValue &value)
{
    if (const JSONValue::Array *items = value.array()) {
        for (const JSONValue &item : *items) {
            if (auto period = findPeriod(item))
                return period;
        }
        return std::nullopt;
    }
    const JSONValue::Object *members = value.object();
    if (!members)
        return std::nullopt;
    if (auto period = value[u"x-period"_s].string())
        return period;
    for (const auto &[name, member] : *members) {
        // A period under "not" describes rows to leave out, so it does not tell where the kept
        // rows begin.
        if (name == u"not")
            continue;
        if (auto period = findPeriod(member))
            return period;
    }
    return std::nullopt;
}

} // namespace vorn
