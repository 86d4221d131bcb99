// DefQueryContext: aggregate steps, the six aggregate operations and metrics.

#include "engine/DefQueryContext.h"
#include "engine/RowFieldReader.h"

#include <algorithm>

namespace vorn {

namespace {

// The number a row value adds to an aggregate: numbers, booleans as 1 and 0, date texts
// as seconds since 1970; nothing for anything else.
std::optional<double> aggregatedNumber(const JSONValue &value)
{
    if (auto number = value.number())
        return number;
    if (auto flag = value.boolean())
        return *flag ? 1.0 : 0.0;
    if (auto text = value.string())
        return dateTextSeconds(*text);
    return std::nullopt;
}

} // namespace

std::optional<DefQueryContext::AggregateSpec> DefQueryContext::aggregateSpec(const JSONValue &query)
{
    const auto *object = query.object();
    if (!object || object->empty())
        return std::nullopt;
    const auto *steps = query[QStringLiteral("transform")].array();
    if (!steps)
        return std::nullopt;
    for (const JSONValue &step : *steps) {
        const auto *stepObject = step.object();
        if (!stepObject || stepObject->empty())
            continue;
        const auto *elements = step[QStringLiteral("aggregate")].array();
        if (!elements || elements->empty())
            continue;
        const JSONValue &first = elements->front();
        if (!first.isObject())
            continue;
        const auto op = first[QStringLiteral("op")].string();
        if (!op)
            continue;
        return AggregateSpec { *op, first[QStringLiteral("field")].string() };
    }
    return std::nullopt;
}

std::optional<double> DefQueryContext::aggregate(
    const std::vector<DefRow> &rows, const QString &op, const std::optional<QString> &field)
{
    std::vector<const DefRow *> addresses;
    addresses.reserve(rows.size());
    for (const DefRow &row : rows)
        addresses.push_back(&row);
    return aggregate(addresses, op, field);
}

std::optional<double> DefQueryContext::aggregate(
    std::span<const DefRow *const> rows, const QString &op, const std::optional<QString> &field)
{
    if (op == u"count") {
        if (!field)
            return double(rows.size());
        RowFieldReader reader(*field);
        const auto counted = std::count_if(
            rows.begin(), rows.end(), [&](const DefRow *row) { return reader.value(*row).has_value(); });
        return double(counted);
    }
    if (!field)
        return std::nullopt;

    std::vector<double> numbers;
    numbers.reserve(rows.size());
    RowFieldReader reader(*field);
    for (const DefRow *row : rows) {
        if (auto value = reader.value(*row)) {
            if (auto number = aggregatedNumber(*value))
                numbers.push_back(*number);
        }
    }
    if (numbers.empty())
        return std::nullopt;

    if (op == u"sum" || op == u"mean") {
        double sum = 0;
        for (double number : numbers)
            sum += number;
        return op == u"sum" ? sum : sum / double(numbers.size());
    }
    if (op == u"median") {
        const std::size_t middle = numbers.size() / 2;
        std::nth_element(numbers.begin(), numbers.begin() + middle, numbers.end());
        const double upper = numbers[middle];
        if (numbers.size() % 2 == 1)
            return upper;
        const double lower = *std::max_element(numbers.begin(), numbers.begin() + middle);
        return (lower + upper) / 2;
    }
    if (op == u"min")
        return *std::min_element(numbers.begin(), numbers.end());
    if (op == u"max")
        return *std::max_element(numbers.begin(), numbers.end());
    return std::nullopt;
}

DefQueryContext::MetricValue DefQueryContext::metric(const JSONValue &query) const
{
    const auto step = aggregateSpec(query);
    if (!step)
        return {};
    const SharedRows found = rows(query);
    MetricValue metric;
    metric.value = aggregate(*found, step->op, step->field);
    if (step->field)
        metric.field = model.field(*step->field);
    return metric;
}

} // namespace vorn
