// DefQueryContext: sources, the row cache, sorting, limits and periods of queries.

#include "engine/DefQueryContext.h"

#include "engine/RowFieldReader.h"
#include "engine/RowFilter.h"
#include "engine/WholeNumber.h"

#include <algorithm>
#include <numeric>
#include <span>

namespace vorn {

namespace {

const JSONValue *member(const JSONValue &object, const char16_t *key)
{
    return object.find(QString::fromUtf16(key));
}

bool isNonEmptyObject(const JSONValue &value)
{
    const auto *object = value.object();
    return object && !object->empty();
}

// A text form of the query and the inherited filters that differs whenever they differ:
// compact JSON is self-delimiting, so the two parts cannot run into each other. None when
// a number is not finite and has no JSON text; such a query is run uncached.
std::optional<QString> memoKey(const std::optional<JSONValue> &query, const std::vector<JSONValue> &inherited)
{
    QByteArray key;
    if (query) {
        auto text = query->serialize();
        if (!text)
            return std::nullopt;
        key = *text;
    }
    key += '|';
    auto filters = JSONValue(JSONValue::Array(inherited.begin(), inherited.end())).serialize();
    if (!filters)
        return std::nullopt;
    key += *filters;
    return QString::fromUtf8(key);
}

std::vector<DefQueryContext::SortField> sortFields(const JSONValue &query, DefRow::Source source)
{
    if (const auto *steps = query[QStringLiteral("transform")].array()) {
        for (const JSONValue &step : *steps) {
            if (!isNonEmptyObject(step))
                continue;
            const auto *entries = step[QStringLiteral("sort")].array();
            if (!entries)
                continue;
            std::vector<DefQueryContext::SortField> fields;
            for (const JSONValue &entry : *entries) {
                if (!isNonEmptyObject(entry))
                    continue;
                auto field = entry[QStringLiteral("field")].string();
                if (!field)
                    continue;
                const bool descending = entry[QStringLiteral("order")].string() == u"descending";
                fields.push_back({ *field, descending });
            }
            return fields;
        }
    }
    if (source == DefRow::Source::notes)
        return { { QStringLiteral("created_at"), true } };
    return { { QStringLiteral("at"), true } };
}

// Rows' sort keys, one per sort field, worked out once before sorting rather than on every
// comparison. None where the row has no value.
using PreparedKey = std::optional<SortKey>;
using PreparedKeys = std::span<const PreparedKey>;

// -1 when a goes first, 1 when b goes first, 0 when the keys do not decide. Two equal values
// always have equal sort keys, so comparing the keys alone decides exactly as comparing the
// values first would, without normalising texts on every comparison.
int compareKeys(PreparedKeys a, PreparedKeys b, const std::vector<DefQueryContext::SortField> &fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!a[i] && !b[i])
            continue;
        if (!a[i])
            return 1;
        if (!b[i])
            return -1;
        const std::partial_ordering order = *a[i] <=> *b[i];
        if (order == std::partial_ordering::less)
            return fields[i].descending ? 1 : -1;
        if (order == std::partial_ordering::greater)
            return fields[i].descending ? -1 : 1;
    }
    return 0;
}

std::optional<int> rollingHours(const QString &name)
{
    for (const auto &[period, hours] : DefQueryContext::rollingPeriods()) {
        if (period == name)
            return hours;
    }
    return std::nullopt;
}

CalendarUnit periodUnit(const QString &name)
{
    if (name == u"day")
        return CalendarUnit::day;
    if (name == u"month")
        return CalendarUnit::month;
    if (name == u"year")
        return CalendarUnit::year;
    return CalendarUnit::week;
}

} // namespace

const std::vector<std::pair<QString, int>> &DefQueryContext::rollingPeriods()
{
    static const std::vector<std::pair<QString, int>> periods {
        { QStringLiteral("24h"), 24 },
        { QStringLiteral("48h"), 48 },
        { QStringLiteral("7d"), 168 },
        { QStringLiteral("30d"), 720 },
        { QStringLiteral("90d"), 2160 },
        { QStringLiteral("180d"), 4320 },
        { QStringLiteral("365d"), 8760 },
    };
    return periods;
}

SharedRows DefQueryContext::rows(
    const std::optional<JSONValue> &query, const std::vector<JSONValue> &inheritedFilters) const
{
    const auto key = memoKey(query, inheritedFilters);
    if (!key)
        return std::make_shared<const std::vector<DefRow>>(runQuery(query, inheritedFilters));
    if (SharedRows stored = memo->lookup(*key))
        return stored;
    // Run outside the lock: two callers that miss on one key both run it, the later one stays.
    auto found = std::make_shared<const std::vector<DefRow>>(runQuery(query, inheritedFilters));
    memo->insert(*key, found);
    return found;
}

std::vector<DefRow> DefQueryContext::runQuery(
    const std::optional<JSONValue> &query, const std::vector<JSONValue> &inheritedFilters) const
{
    const std::vector<const DefRow *> kept = keptRows(query, inheritedFilters);
    std::vector<DefRow> result;
    result.reserve(kept.size());
    for (const DefRow *row : kept)
        result.push_back(*row);
    return result;
}

std::vector<const DefRow *> DefQueryContext::keptRows(
    const std::optional<JSONValue> &query, const std::vector<JSONValue> &inheritedFilters) const
{
    const JSONValue object = query && query->isObject() ? *query : JSONValue(JSONValue::Object {});

    const JSONValue *data = member(object, u"data");
    DefRow::Source source = model.records ? DefRow::Source::records : DefRow::Source::notes;
    if (data)
        source = data->string() == u"notes" ? DefRow::Source::notes : DefRow::Source::records;
    const std::vector<DefRow> &all = source == DefRow::Source::notes ? notes : records;

    std::vector<JSONValue> predicates;
    if (!data)
        predicates = inheritedFilters;
    for (JSONValue &filter : filters(object))
        predicates.push_back(std::move(filter));
    for (const JSONValue &predicate : predicates) {
        // One malformed filter removes every row.
        if (filterError(predicate))
            return {};
    }

    // A row's sort keys are read while the filters have just brought the row into the cache.
    const std::vector<SortField> fields = sortFields(object, source);
    std::vector<RowFilter> tests;
    tests.reserve(predicates.size());
    for (const JSONValue &predicate : predicates)
        tests.emplace_back(predicate, *this);
    std::vector<const DefRow *> kept;
    kept.reserve(all.size());
    std::vector<PreparedKey> prepared;
    prepared.reserve(all.size() * fields.size());
    std::vector<RowFieldReader> readers;
    readers.reserve(fields.size());
    for (const SortField &field : fields)
        readers.emplace_back(field.field);
    for (const DefRow &row : all) {
        const bool passes = std::all_of(
            tests.begin(), tests.end(), [&](const RowFilter &test) { return test.matches(row); });
        if (!passes)
            continue;
        kept.push_back(&row);
        for (RowFieldReader &reader : readers)
            prepared.push_back(reader.sortKey(row));
    }

    std::size_t count = kept.size();
    if (const auto limit = object[QStringLiteral("x-limit")].number()) {
        // A negative or not-a-number limit keeps no rows; clamped before any cast.
        const qint64 n = std::max<qint64>(0, wholeNumber(*limit));
        if (quint64(n) < count)
            count = std::size_t(n);
    }

    const auto keysOf
        = [&](std::size_t row) { return PreparedKeys(prepared).subspan(row * fields.size(), fields.size()); };
    std::vector<std::size_t> order(kept.size());
    std::iota(order.begin(), order.end(), 0);
    // The source position breaks every tie, so the order is total and sorting only the rows
    // kept gives the same rows in the same order as sorting them all.
    const auto before = [&](std::size_t a, std::size_t b) {
        const int decided = compareKeys(keysOf(a), keysOf(b), fields);
        if (decided != 0)
            return decided < 0;
        return kept[a]->index < kept[b]->index;
    };
    // Rows mostly come in the order asked for already, which a look at each neighbour confirms
    // for less than a full sort costs.
    if (count < order.size())
        std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(count), order.end(), before);
    else if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);

    std::vector<const DefRow *> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(kept[order[i]]);
    return result;
}

std::vector<JSONValue> DefQueryContext::filters(const std::optional<JSONValue> &query)
{
    std::vector<JSONValue> found;
    if (!query)
        return found;
    const auto *steps = (*query)[QStringLiteral("transform")].array();
    if (!steps)
        return found;
    for (const JSONValue &step : *steps) {
        if (!isNonEmptyObject(step))
            continue;
        if (const JSONValue *filter = member(step, u"filter"))
            found.push_back(*filter);
    }
    return found;
}

bool DefQueryContext::rowOrder(const DefRow &a, const DefRow &b, const std::vector<SortField> &keys)
{
    std::vector<PreparedKey> prepared;
    for (const DefRow *row : { &a, &b }) {
        for (const SortField &field : keys)
            prepared.push_back(row->sortKey(field.field));
    }
    const int decided = compareKeys(
        PreparedKeys(prepared).first(keys.size()), PreparedKeys(prepared).last(keys.size()), keys);
    if (decided != 0)
        return decided < 0;
    return a.index < b.index;
}

QDateTime DefQueryContext::periodStart(const QString &name) const
{
    if (const auto hours = rollingHours(name))
        return asOf.addSecs(qint64(*hours) * -3600);
    return format.startOfUnit(asOf, periodUnit(name));
}

QDateTime DefQueryContext::periodEnd(const QString &name) const
{
    if (rollingHours(name))
        return asOf.addMSecs(1);
    const QDateTime start = periodStart(name);
    return format.calendar.adding(periodUnit(name), 1, start).value_or(start);
}

} // namespace vorn
