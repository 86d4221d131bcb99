#include "definitions/Widget.h"

#include "definitions/Hashing.h"
#include "definitions/StrictJSON.h"

namespace vorn {

using namespace Qt::StringLiterals;

Result<Widget::Series, QString> Widget::Series::fromJSON(const JSONValue &json)
{
    strict::ObjectReader reader(json);
    Series series;
    series.field = reader.text(u"field"_s);
    series.agg = reader.text(u"agg"_s);
    series.label = reader.optionalText(u"label"_s);
    series.kind = reader.optionalText(u"kind"_s);
    return reader.finish(std::move(series));
}

JSONValue Widget::Series::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"field"_s, field);
    writer.set(u"agg"_s, agg);
    writer.set(u"label"_s, label);
    writer.set(u"kind"_s, kind);
    return writer.take();
}

std::size_t Widget::Series::hash() const
{
    return hashing::values(field, agg, label, kind);
}

Result<Widget, QString> Widget::fromJSON(const JSONValue &json)
{
    strict::ObjectReader reader(json);
    Widget widget;
    widget.widget = reader.text(u"widget"_s);
    widget.sum = reader.optionalText(u"sum"_s);
    widget.count = reader.optionalFlag(u"count"_s);
    widget.period = reader.optionalText(u"period"_s);
    widget.goal = reader.optionalText(u"goal"_s);
    widget.label = reader.optionalText(u"label"_s);
    widget.kind = reader.optionalText(u"kind"_s);
    widget.by = reader.optionalText(u"by"_s);
    widget.series = reader.optionalList<Series>(u"series"_s);
    widget.bucket = reader.optionalText(u"bucket"_s);
    widget.range = reader.optionalText(u"range"_s);
    widget.ago = reader.optionalFlag(u"ago"_s);
    return reader.finish(std::move(widget));
}

JSONValue Widget::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"widget"_s, widget);
    writer.set(u"sum"_s, sum);
    writer.set(u"count"_s, count);
    writer.set(u"period"_s, period);
    writer.set(u"goal"_s, goal);
    writer.set(u"label"_s, label);
    writer.set(u"kind"_s, kind);
    writer.set(u"by"_s, by);
    writer.set(u"series"_s, series);
    writer.set(u"bucket"_s, bucket);
    writer.set(u"range"_s, range);
    writer.set(u"ago"_s, ago);
    return writer.take();
}

std::size_t Widget::hash() const
{
    return hashing::values(widget, sum, count, period, goal, label, kind, by, series, bucket, range, ago);
}

} // namespace vorn
