#pragma once

#include "definitions/DefField.h"
#include "definitions/DefModel.h"
#include "engine/DefFormat.h"
#include "engine/DefRow.h"
#include "engine/PresetMemo.h"
#include "engine/RowsMemo.h"
#include "engine/SortKey.h"
#include "protocol/JSONValue.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vorn {

class RowFieldReader;

// The data side of one drawing of a board: the field model, the rows, the board values, the
// format and reference time, and the drawing's caches. Built afresh for every drawing and
// copied freely while it is built; copies share the caches.
struct DefQueryContext
{
    // One key of a sort: a field, upwards or downwards.
    struct SortField
    {
        QString field;
        bool descending = false;

        friend bool operator==(const SortField &, const SortField &) = default;
    };

    // The aggregate step of a query.
    struct AggregateSpec
    {
        QString op;
        std::optional<QString> field;

        friend bool operator==(const AggregateSpec &, const AggregateSpec &) = default;
    };

    // The number a metric shows and the field it measures.
    struct MetricValue
    {
        std::optional<double> value;
        std::optional<DefField> field;
    };

    DefModel model;
    std::vector<DefRow> records;
    std::vector<DefRow> notes;
    JSONValue::Object board;
    DefFormat format;
    // The reference time of periods, time buckets and relative texts.
    QDateTime asOf;
    std::shared_ptr<RowsMemo> memo = std::make_shared<RowsMemo>();
    std::shared_ptr<PresetMemo> presets = std::make_shared<PresetMemo>();

    // Rolling period names and their lengths in hours.
    static const std::vector<std::pair<QString, int>> &rollingPeriods();

    // The rows of a query, through the drawing's row cache.
    SharedRows rows(
        const std::optional<JSONValue> &query, const std::vector<JSONValue> &inheritedFilters = {}) const;
    // The rows of a query: source, filters, sort, limit. Uncached.
    std::vector<DefRow> runQuery(
        const std::optional<JSONValue> &query, const std::vector<JSONValue> &inheritedFilters = {}) const;
    // The same rows by address into `records` or `notes`, for a reader done before they change.
    std::vector<const DefRow *> keptRows(
        const std::optional<JSONValue> &query, const std::vector<JSONValue> &inheritedFilters = {}) const;

    // The "filter" members of the query's "transform" steps, in step order.
    static std::vector<JSONValue> filters(const std::optional<JSONValue> &query);
    // Why a predicate is malformed ("not an object", "no field", "and is not a list", "or is not
    // a list", "no supported operator"), or none when it is well formed.
    static std::optional<QString> filterError(const JSONValue &predicate);
    bool matches(const JSONValue &predicate, const DefRow &row) const;

    static SortKey sortKey(const JSONValue &value) { return SortKey::of(value); }
    // True when a goes before b under the sort keys; missing values last in either direction,
    // ties broken by the rows' index.
    static bool rowOrder(const DefRow &a, const DefRow &b, const std::vector<SortField> &keys);

    QDateTime periodStart(const QString &name) const;
    QDateTime periodEnd(const QString &name) const;

    static std::optional<AggregateSpec> aggregateSpec(const JSONValue &query);
    static std::optional<double> aggregate(
        const std::vector<DefRow> &rows, const QString &op, const std::optional<QString> &field);
    // The same over rows held elsewhere, by address.
    static std::optional<double> aggregate(
        std::span<const DefRow *const> rows, const QString &op, const std::optional<QString> &field);
    // The same, reading the field through `field` (none for a count of the rows), which keeps
    // what it learns of the rows from one call to the next.
    static std::optional<double> aggregate(
        std::span<const DefRow *const> rows, const QString &op, RowFieldReader *field);
    MetricValue metric(const JSONValue &query) const;
};

} // namespace vorn
