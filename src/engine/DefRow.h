#pragma once

#include "engine/SortKey.h"
#include "protocol/JSONValue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

struct DefModel;

// One row seen by queries and views: a record or a note of the board.
struct DefRow
{
    enum class Source { records, notes };

    QString id;
    Source source = Source::records;
    // The record kind, the value of a DefKind.
    std::optional<QString> kind;
    std::optional<QDateTime> at;
    JSONValue::Object values;
    QStringList images;
    // Position in the source list: the last tie-break of every sort.
    qint64 index = 0;
    std::optional<QString> recordId;
    std::optional<QString> noteId;

    // The value a query or a view reads under a name: "kind", "at" (as an ISO-8601 text of
    // whole seconds), "images", or a row value. None when absent; a null row value is absent.
    std::optional<JSONValue> value(const QString &name) const;
    // Whether `name` reads one of the row's own properties ("kind", "at", "images") rather than
    // a row value.
    static bool isProperty(const QString &name);
    // The sort key of value(name), found without writing and reading back a time; none when
    // absent.
    std::optional<SortKey> sortKey(const QString &name) const;

    // True when a choice field of the row (the notes fields for a note, the kind's record
    // fields for a record) holds an option that marks the row done.
    bool isDone(const DefModel &model) const;

    friend bool operator==(const DefRow &, const DefRow &) = default;
    std::size_t hash() const;
};

// Query results are shared: the row cache hands the same list to every view that asks.
using SharedRows = std::shared_ptr<const std::vector<DefRow>>;

} // namespace vorn

template <> struct std::hash<vorn::DefRow>
{
    std::size_t operator()(const vorn::DefRow &row) const noexcept { return row.hash(); }
};
