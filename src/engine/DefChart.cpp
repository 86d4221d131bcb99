/*
 * Reads a chart description into a DefChart, or gives none when a required part is absent. A plain
 * description is split into a measure axis, the one with the aggregate, and a dimension axis, and
 * gets a generated title when it has none. A layered one has each entry rewritten as a description
 * of its own and sent back through the same parser, so both forms follow the same rules. The
 * tables at the end translate op, mark and time unit names.
 */
#include "engine/DefChart.h"

#include "definitions/DefModel.h"

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

QString unitName(DefFormat::Unit unit)
{
    switch (unit) {
    case DefFormat::Unit::hour:
        return u"hour"_s;
    case DefFormat::Unit::day:
        return u"day"_s;
    case DefFormat::Unit::week:
        return u"week"_s;
    case DefFormat::Unit::month:
        return u"month"_s;
    case DefFormat::Unit::year:
        return u"year"_s;
    }
    return {};
}

bool holdsDates(const QString &field, const DefModel &model)
{
    for (const QString &name : temporalFieldNames()) {
        if (field == name)
            return true;
    }
    const std::optional<DefField> modelField = model.field(field);
    return modelField
        && (modelField->type == DefFieldType::Date || modelField->type == DefFieldType::Datetime);
}

// A count ignores its field. For other ops the title says what is measured and not how: the sum
// and the mean of a field titled Points both give "Points".
QString measureTitle(const DefChart::Measure &measure, const DefModel &model)
{
    if (measure.op == u"count")
        return u"Count"_s;
    if (measure.field) {
        const std::optional<DefField> field = model.field(*measure.field);
        return field ? field->title : *measure.field;
    }
    return measure.op;
}

// The end of a generated title, hence the lower case. A time unit replaces the field, as in "Count
// by week"; an unknown field keeps its name as written.
QString dimensionTitle(const DefChart::Dimension &dimension, const DefModel &model)
{
    if (dimension.unit)
        return unitName(*dimension.unit);
    if (dimension.field == u"kind")
        return u"kind"_s;
    const std::optional<DefField> field = model.field(dimension.field);
    return field ? field->title.toLower() : dimension.field;
}

// Takes both "line" and { "type": "line" }. An absent or unknown mark becomes a bar and does not
// reject the chart.
DefChart::Mark readMark(const JSONValue &mark)
{
    std::optional<QString> name = mark.string();
    if (!name && mark.isObject())
        name = mark[u"type"_s].string();
    if (!name)
        return DefChart::Mark::bar;
    return DefChart::markNamed(*name).value_or(DefChart::Mark::bar);
}

// The axis that carries the aggregate: x when it holds "aggregate" at all, otherwise y.
bool xIsMeasure(const JSONValue &encoding)
{
    return encoding[u"x"_s].isObject() && encoding[u"x"_s].find(u"aggregate"_s);
}

std::optional<DefChart> parseLayered(const JSONValue &description, const JSONValue::Array &entries,
    const std::optional<QString> &title, const DefModel &model)
{
    const JSONValue::Array *transform = description[u"transform"_s].array();
    const JSONValue::Array inherited = transform ? *transform : JSONValue::Array();

    std::vector<DefChart::Layer> layers;
    // Only the first two positions count, readable or not.
    for (std::size_t i = 0; i < std::min<std::size_t>(entries.size(), 2); ++i) {
        if (auto layer = DefChart::Layer::parse(entries[i], inherited, title, *description.object(), model))
            layers.push_back(std::move(*layer));
    }
    if (layers.empty())
        return std::nullopt;
    // The outer chart repeats the first readable layer's mark, measure, dimension and title, so
    // its own members are filled in too. The copy has to be made before the layers are moved into
    // it.
    DefChart chart = layers.front().chart;
    chart.layers = std::move(layers);
    return chart;
}

std::optional<DefChart> parsePlain(
    const JSONValue &description, const std::optional<QString> &title, const DefModel &model)
{
    const JSONValue &encoding = description[u"encoding"_s];
    if (!encoding.isObject() || !encoding[u"x"_s].isObject() || !encoding[u"y"_s].isObject())
        return std::nullopt;
    // When both axes hold an aggregate, x is the measure and y must name the dimension's field.
    // When neither does, y counts as the measure and its missing op rejects the chart below.
    const bool xMeasure = xIsMeasure(encoding);
    const JSONValue &measureAxis = encoding[xMeasure ? u"x"_s : u"y"_s];
    const JSONValue &dimensionAxis = encoding[xMeasure ? u"y"_s : u"x"_s];

    const std::optional<QString> op = measureAxis[u"aggregate"_s].string();
    const std::optional<QString> dimensionField = dimensionAxis[u"field"_s].string();
    if (!op || !dimensionField)
        return std::nullopt;

    DefChart chart;
    chart.mark = readMark(description[u"mark"_s]);
    chart.measure = { *op, measureAxis[u"field"_s].string() };
    chart.dimension.field = *dimensionField;
    // An unknown timeUnit leaves the unit unset and the chart readable; the field is then charted
    // by its distinct values.
    if (auto unitText = dimensionAxis[u"timeUnit"_s].string()) {
        auto unit = DefChart::timeUnits().find(*unitText);
        if (unit != DefChart::timeUnits().end())
            chart.dimension.unit = unit->second;
    }
    chart.dimension.temporal = holdsDates(*dimensionField, model);
    if (encoding[u"color"_s].isObject())
        chart.color = encoding[u"color"_s][u"field"_s].string();
    if (const JSONValue *transform = description.find(u"transform"_s))
        chart.transform = *transform;

    // An empty node title falls through to the generated one, without trying the description's own "title".
    const std::optional<QString> given = title ? title : description[u"title"_s].string();
    if (given && !given->isEmpty())
        chart.title = *given;
    else
        chart.title = measureTitle(chart.measure, model) + u" by "_s + dimensionTitle(chart.dimension, model);
    return chart;
}

} // namespace

std::optional<DefChart> DefChart::parse(
    const JSONValue &description, const std::optional<QString> &title, const DefModel &model)
{
    const JSONValue::Object *members = description.object();
    if (!members || members->empty())
        return std::nullopt;
    // A "layer" member that is not an array is passed over, and the description has to read as a
    // plain chart.
    if (const JSONValue::Array *entries = description[u"layer"_s].array())
        return parseLayered(description, *entries, title, model);
    return parsePlain(description, title, model);
}

std::optional<DefChart::Layer> DefChart::Layer::parse(const JSONValue &entry,
    const JSONValue::Array &inheritedTransform, const std::optional<QString> &title,
    const JSONValue::Object &enclosing, const DefModel &model)
{
    const JSONValue::Object *members = entry.object();
    if (!members)
        return std::nullopt;

    JSONValue::Array transform = inheritedTransform;
    if (const JSONValue::Array *own = entry[u"transform"_s].array())
        transform.insert(transform.end(), own->begin(), own->end());
    // Works on a copy of the entry whose transform is replaced by the joined list: inherited [A]
    // and own [B] give [A, B]. The member is set even when the list is empty, so a layer's chart
    // has a transform in every case.
    JSONValue::Object layerDescription = *members;
    layerDescription.insert_or_assign(u"transform"_s, JSONValue(std::move(transform)));

    // Handed on as the node title, so it wins over a title in the entry itself. That one is read
    // only when neither the caller nor the enclosing description gives a text.
    std::optional<QString> layerTitle = title;
    if (!layerTitle) {
        auto it = enclosing.find(u"title"_s);
        if (it != enclosing.end())
            layerTitle = it->second.string();
    }
    std::optional<DefChart> chart = DefChart::parse(JSONValue(std::move(layerDescription)), layerTitle, model);
    if (!chart)
        return std::nullopt;

    const JSONValue &encoding = entry[u"encoding"_s];
    // The legend label comes from the measure axis: its "title" first, then the op's display name,
    // then the op as written. A mean without a title reads "Average".
    const JSONValue &labelAxis = encoding[xIsMeasure(encoding) ? u"x"_s : u"y"_s];
    std::optional<QString> label = labelAxis[u"title"_s].string();
    if (!label) {
        auto known = opTitles().find(chart->measure.op);
        label = known != opTitles().end() ? known->second : chart->measure.op;
    }
    return Layer { std::move(*chart), *label };
}

// Compares against markName, so the spellings live in one place. The match is exact: "Bar" gives
// none.
std::optional<DefChart::Mark> DefChart::markNamed(const QString &text)
{
    for (Mark mark : { Mark::bar, Mark::line, Mark::area, Mark::point }) {
        if (markName(mark) == text)
            return mark;
    }
    return std::nullopt;
}

QString DefChart::markName(Mark mark)
{
    switch (mark) {
    case Mark::bar:
        return u"bar"_s;
    case Mark::line:
        return u"line"_s;
    case Mark::area:
        return u"area"_s;
    case Mark::point:
        return u"point"_s;
    }
    return {};
}

const std::map<QString, QString> &DefChart::opTitles()
{
    static const std::map<QString, QString> titles {
        { u"max"_s, u"High"_s },
        { u"min"_s, u"Low"_s },
        { u"mean"_s, u"Average"_s },
        { u"median"_s, u"Median"_s },
        { u"sum"_s, u"Total"_s },
        { u"count"_s, u"Count"_s },
    };
    return titles;
}

// The names all include the year, so March of one year and March of the next are separate buckets.
// A bare "month" is not in the table and leaves the unit unset.
const std::map<QString, DefFormat::Unit> &DefChart::timeUnits()
{
    static const std::map<QString, DefFormat::Unit> units {
        { u"yearmonthdatehours"_s, DefFormat::Unit::hour },
        { u"yearmonthdate"_s, DefFormat::Unit::day },
        { u"yearweek"_s, DefFormat::Unit::week },
        { u"yearmonth"_s, DefFormat::Unit::month },
        { u"year"_s, DefFormat::Unit::year },
    };
    return units;
}

const std::vector<QString> &temporalFieldNames()
{
    static const std::vector<QString> names { u"at"_s, u"created_at"_s, u"updated_at"_s };
    return names;
}

} // namespace vorn
