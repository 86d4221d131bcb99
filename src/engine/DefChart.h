#pragma once

#include "engine/DefFormat.h"
#include "protocol/JSONValue.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace vorn {

struct DefModel;

// The key under which a "Chart" node carries its description: the name servers send.
inline const QString chartDescriptionKey = QStringLiteral("spec");

// A "Chart" node's description, read from the small subset of a Vega-Lite style grammar that
// boards use: one aggregated measure along one dimension, optionally split into coloured series
// by a field, with the transform list that later serves as the chart's query. A layered chart
// carries one or two layers, each with a chart of its own.
struct DefChart
{
    enum class Mark { bar, line, area, point };

    struct Measure
    {
        // The aggregate op exactly as written; unknown ops are kept.
        QString op;
        std::optional<QString> field;

        friend bool operator==(const Measure &, const Measure &) = default;
    };

    struct Dimension
    {
        QString field;
        // The field holds dates.
        bool temporal = false;
        std::optional<DefFormat::Unit> unit;

        friend bool operator==(const Dimension &, const Dimension &) = default;
    };

    struct Layer;

    Mark mark = Mark::bar;
    QString title;
    Measure measure;
    Dimension dimension;
    std::optional<QString> color;
    // The description's "transform", unchanged and of any kind.
    std::optional<JSONValue> transform;
    // Absent for a plain chart; one or two layers for a layered one.
    std::optional<std::vector<Layer>> layers;

    // None when the description does not read as a chart. `title` is the node's own title,
    // which wins over the description's.
    static std::optional<DefChart> parse(
        const JSONValue &description, const std::optional<QString> &title, const DefModel &model);

    static std::optional<Mark> markNamed(const QString &text);
    static QString markName(Mark mark);
    // Aggregate op to the legend label of a layer that names none.
    static const std::map<QString, QString> &opTitles();
    // "timeUnit" text to calendar unit.
    static const std::map<QString, DefFormat::Unit> &timeUnits();

    friend bool operator==(const DefChart &, const DefChart &);
};

struct DefChart::Layer
{
    DefChart chart;
    // The layer's name in the legend.
    QString label;

    // One entry of a "layer" list. The entry's own transform steps follow the inherited ones;
    // the title is the caller's, else the enclosing description's.
    static std::optional<Layer> parse(const JSONValue &entry, const JSONValue::Array &inheritedTransform,
        const std::optional<QString> &title, const JSONValue::Object &enclosing, const DefModel &model);

    friend bool operator==(const Layer &, const Layer &) = default;
};

inline bool operator==(const DefChart &a, const DefChart &b)
{
    return a.mark == b.mark && a.title == b.title && a.measure == b.measure && a.dimension == b.dimension
        && a.color == b.color && a.transform == b.transform && a.layers == b.layers;
}

// Dimension fields of these names hold dates whatever the field model says.
const std::vector<QString> &temporalFieldNames();

} // namespace vorn
