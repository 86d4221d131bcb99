#include "definitions/RecordsLook.h"

#include "definitions/Hashing.h"
#include "definitions/StrictJSON.h"

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

// A slot is one text or a list of texts; anything else is no slot rather than a failure.
std::optional<std::vector<QString>> readSlot(const JSONValue &json)
{
    if (std::optional<QString> text = json.string())
        return std::vector<QString> { *std::move(text) };
    const JSONValue::Array *items = json.array();
    if (!items)
        return std::nullopt;
    std::vector<QString> texts;
    for (const JSONValue &item : *items) {
        std::optional<QString> text = item.string();
        if (!text)
            return std::nullopt;
        texts.push_back(*std::move(text));
    }
    return texts;
}

Result<std::vector<std::vector<Widget>>, QString> readDashboard(const JSONValue &json)
{
    using Rows = std::vector<std::vector<Widget>>;
    const auto failure = [](const QString &message) { return Result<Rows, QString>::failure(message); };
    const JSONValue::Array *rows = json.array();
    if (!rows)
        return failure(u"\"dashboard\": expected an array"_s);
    Rows result;
    for (const JSONValue &row : *rows) {
        const JSONValue::Array *widgets = row.array();
        if (!widgets)
            return failure(u"\"dashboard\": expected rows of widgets"_s);
        std::vector<Widget> line;
        for (const JSONValue &item : *widgets) {
            Result<Widget, QString> widget = Widget::fromJSON(item);
            if (!widget)
                return failure(u"\"dashboard\": "_s + widget.error());
            line.push_back(std::move(widget).value());
        }
        result.push_back(std::move(line));
    }
    return result;
}

} // namespace

Result<RecordsLook::Slots, QString> RecordsLook::Slots::fromJSON(const JSONValue &json)
{
    if (!json.isObject())
        return Result<Slots, QString>::failure(u"expected an object"_s);
    Slots slots;
    slots.headline = readSlot(json[u"headline"_s]);
    slots.badge = readSlot(json[u"badge"_s]);
    slots.subtitle = readSlot(json[u"subtitle"_s]);
    slots.number = readSlot(json[u"number"_s]);
    slots.pills = readSlot(json[u"pills"_s]);
    slots.stars = readSlot(json[u"stars"_s]);
    slots.meta = readSlot(json[u"meta"_s]);
    slots.summary = readSlot(json[u"summary"_s]);
    slots.image = readSlot(json[u"image"_s]);
    slots.date = readSlot(json[u"date"_s]);
    return slots;
}

JSONValue RecordsLook::Slots::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"headline"_s, headline);
    writer.set(u"badge"_s, badge);
    writer.set(u"subtitle"_s, subtitle);
    writer.set(u"number"_s, number);
    writer.set(u"pills"_s, pills);
    writer.set(u"stars"_s, stars);
    writer.set(u"meta"_s, meta);
    writer.set(u"summary"_s, summary);
    writer.set(u"image"_s, image);
    writer.set(u"date"_s, date);
    return writer.take();
}

std::size_t RecordsLook::Slots::hash() const
{
    return hashing::values(headline, badge, subtitle, number, pills, stars, meta, summary, image, date);
}

Result<RecordsLook::Group, QString> RecordsLook::Group::fromJSON(const JSONValue &json)
{
    strict::ObjectReader reader(json);
    Group group;
    group.by = reader.text(u"by"_s);
    group.order = reader.optionalTextList(u"order"_s);
    return reader.finish(std::move(group));
}

JSONValue RecordsLook::Group::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"by"_s, by);
    writer.set(u"order"_s, order);
    return writer.take();
}

std::size_t RecordsLook::Group::hash() const
{
    return hashing::values(by, order);
}

Result<RecordsLook::Sort, QString> RecordsLook::Sort::fromJSON(const JSONValue &json)
{
    Result<strict::TextPair, QString> pair = strict::readTextPair(json, u"by"_s, u"dir"_s);
    if (!pair)
        return Result<Sort, QString>::failure(pair.error());
    return Sort { pair->first, pair->second };
}

JSONValue RecordsLook::Sort::toJSON() const
{
    return strict::writeTextPair({ by, dir }, u"by"_s, u"dir"_s);
}

std::size_t RecordsLook::Sort::hash() const
{
    return hashing::values(by, dir);
}

Result<RecordsLook::Total, QString> RecordsLook::Total::fromJSON(const JSONValue &json)
{
    strict::ObjectReader reader(json);
    Total total;
    total.sum = reader.optionalText(u"sum"_s);
    total.count = reader.optionalFlag(u"count"_s);
    total.kind = reader.optionalText(u"kind"_s);
    total.label = reader.text(u"label"_s);
    return reader.finish(std::move(total));
}

JSONValue RecordsLook::Total::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"sum"_s, sum);
    writer.set(u"count"_s, count);
    writer.set(u"kind"_s, kind);
    writer.set(u"label"_s, label);
    return writer.take();
}

std::size_t RecordsLook::Total::hash() const
{
    return hashing::values(sum, count, kind, label);
}

Result<RecordsLook, QString> RecordsLook::fromJSON(const JSONValue &json)
{
    strict::ObjectReader reader(json);
    RecordsLook look;
    look.layout = reader.optionalText(u"layout"_s);
    look.slots = reader.optionalValue<Slots>(u"slots"_s);
    look.group = reader.optionalValue<Group>(u"group"_s);
    look.sort = reader.optionalValue<Sort>(u"sort"_s);
    look.total = reader.optionalValue<Total>(u"total"_s);
    look.thumb = reader.optionalText(u"thumb"_s);
    if (const JSONValue *dashboard = reader.member(u"dashboard"_s)) {
        Result<std::vector<std::vector<Widget>>, QString> rows = readDashboard(*dashboard);
        if (rows)
            look.dashboard = std::move(rows).value();
        else
            reader.fail(rows.error());
    }
    return reader.finish(std::move(look));
}

JSONValue RecordsLook::toJSON() const
{
    strict::ObjectWriter writer;
    writer.set(u"layout"_s, layout);
    writer.set(u"slots"_s, slots);
    writer.set(u"group"_s, group);
    writer.set(u"sort"_s, sort);
    writer.set(u"total"_s, total);
    writer.set(u"thumb"_s, thumb);
    writer.set(u"dashboard"_s, dashboard);
    return writer.take();
}

std::size_t RecordsLook::hash() const
{
    return hashing::values(layout, slots, group, sort, total, thumb, dashboard);
}

} // namespace vorn
