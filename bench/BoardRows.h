#pragma once

// The board the query benchmarks run over: rows with a time, a number, a team, a title and a
// done flag, the same for our engine and for the SQLite comparison.

#include "engine/DefQueryContext.h"

#include <QStringList>
#include <QTimeZone>

namespace vorn::bench {

inline const QStringList &teams()
{
    static const QStringList names { QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("green"),
        QStringLiteral("gold"), QStringLiteral("grey") };
    return names;
}

inline QDateTime boardAsOf()
{
    return QDateTime::fromString(QStringLiteral("2025-03-12T16:00:00Z"), Qt::ISODate);
}

// Row i of a board of `count` rows: 97 seconds older than row i - 1.
inline DefRow boardRow(int i, int count)
{
    DefRow row;
    row.id = QString::number(i);
    row.index = i;
    row.at = boardAsOf().addSecs(-qint64(i) * 97);
    row.values[QStringLiteral("n")] = JSONValue(double((i * 7919) % 1000));
    row.values[QStringLiteral("team")] = JSONValue(teams()[i % teams().size()]);
    row.values[QStringLiteral("title")] = JSONValue(QStringLiteral("Item %1").arg((i * 104729) % count));
    row.values[QStringLiteral("done")] = JSONValue(i % 3 == 0);
    return row;
}

inline DefQueryContext boardOf(int count)
{
    DefQueryContext q;
    q.model.records = DefRecords {};
    q.format = DefFormat(QStringLiteral("en_US"), QTimeZone("America/New_York"));
    q.asOf = boardAsOf();
    q.records.reserve(count);
    for (int i = 0; i < count; ++i)
        q.records.push_back(boardRow(i, count));
    return q;
}

inline constexpr int boardRowCount = 10000;

// The two queries compared with SQLite.
inline constexpr const char *filterSortLimitQuery = R"({"transform": [{"filter": {"field": "n", "gte": 100}},
        {"sort": [{"field": "title", "order": "descending"}]}], "x-limit": 50})";
inline constexpr const char *newestFirstQuery = R"({"x-limit": 50})";

} // namespace vorn::bench
