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
    // Tests whether a boolean is present, not whether it is true, so false still adds a 0 and
    // counts towards a mean.
    if (auto flag = value.boolean())
        return *flag ? 1.0 : 0.0;
    if (auto text = value.string())
        return dateTextSeconds(*text);
    return std::nullopt;
}

} // namespace

// Takes the first usable step and ignores later ones. Steps without a usable aggregate are
// skipped, so filter and sort steps may stand before it.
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
        // Only the front element is considered: if it has no text "op", the whole step is passed
        // over, even when a later element has one.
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
    std::optional<RowFieldReader> reader;
    if (field)
        reader.emplace(*field);
    return aggregate(rows, op, reader ? &*reader : nullptr);
}

std::optional<double> DefQueryContext::aggregate(
    std::span<const DefRow *const> rows, const QString &op, RowFieldReader *field)
{
    // With a field, this counts rows where the read gives a value of whatever type, so a text that
    // is no number still counts here but not in a mean. No rows give 0, not none.
    if (op == u"count") {
        if (!field)
            return double(rows.size());
        const auto counted = std::count_if(
            rows.begin(), rows.end(), [&](const DefRow *row) { return field->read(*row) != nullptr; });
        return double(counted);
    }
    if (!field)
        return std::nullopt;

    // Only a median needs all the numbers at once; the other operations take them as they come.
    const bool median = op == u"median";
    std::vector<double> numbers;
    std::size_t count = 0;
    double sum = 0;
    double least = 0;
    double most = 0;
    for (const DefRow *row : rows) {
        const JSONValue *value = field->read(*row);
        // Rows without a usable number leave the count alone too: 4, missing, 8 has the mean 12 /
        // 2 = 6, not 4.
        const std::optional<double> number = value ? aggregatedNumber(*value) : std::nullopt;
        if (!number)
            continue;
        if (median)
            numbers.push_back(*number);
        sum += *number;
        // The first of equal extremes stays, as it would in a search of the numbers.
        least = count == 0 || *number < least ? *number : least;
        // The count test lets the first number replace the starting 0; without it, -5 and -2 would
        // give 0 as their maximum. The count may therefore rise only after both extremes are
        // updated.
        most = count == 0 || most < *number ? *number : most;
        ++count;
    }
    // Even a sum of no numbers is none rather than 0. The division and the median's indexing below
    // rely on at least one number.
    if (count == 0)
        return std::nullopt;

    if (op == u"sum")
        return sum;
    if (op == u"mean")
        return sum / double(count);
    if (median) {
        const std::size_t middle = numbers.size() / 2;
        // A partial ordering is enough: the middle element lands in its sorted place with nothing
        // greater before it. For 9, 1, 7, 3 the middle index is 2, so upper is 7, lower is the
        // larger of 1 and 3, and the median is 5.
        std::nth_element(numbers.begin(), numbers.begin() + middle, numbers.end());
        const double upper = numbers[middle];
        if (numbers.size() % 2 == 1)
            return upper;
        const double lower = *std::max_element(numbers.begin(), numbers.begin() + middle);
        return (lower + upper) / 2;
    }
    if (op == u"min")
        return least;
    if (op == u"max")
        return most;
    return std::nullopt;
}

DefQueryContext::MetricValue DefQueryContext::metric(const JSONValue &query) const
{
    const auto step = aggregateSpec(query);
    if (!step)
        return {};
    // The shared pointer keeps the rows alive while their addresses are aggregated.
    const SharedRows found = rows(query);
    MetricValue metric;
    metric.value = aggregate(*found, step->op, step->field);
    // The field is looked up even when the aggregate gave no number.
    if (step->field)
        metric.field = model.field(*step->field);
    return metric;
}

} // namespace vorn
