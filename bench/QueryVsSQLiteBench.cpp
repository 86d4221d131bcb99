// The two board queries of EngineBench against SQLite's in-memory database over the same rows,
// so that the ratio between the two is measured in one run. SQLite reads every column of each
// row it returns, as our engine copies each row it keeps; neither side has an index.

#include "BoardRows.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

using namespace vorn;
using namespace vorn::bench;

namespace {

JSONValue parsed(const char *source)
{
    // The text has to be valid JSON, because the parse result is dereferenced directly.
    return *JSONValue::parse(QByteArray(source));
}

// Builds the board and parses the query before the timed loop, so an iteration covers runQuery and
// the cheap row count check, not the setup.
void run(benchmark::State &state, const char *query)
{
    const DefQueryContext q = boardOf(boardRowCount);
    const JSONValue parsedQuery = parsed(query);
    for (auto _ : state) {
        const std::vector<DefRow> rows = q.runQuery(parsedQuery);
        // 50 matches the LIMIT of the SQL statements below; any other count marks the benchmark as
        // failed, so that both sides are timed on results of the same size.
        if (rows.size() != 50)
            state.SkipWithError("unexpected row count");
        benchmark::DoNotOptimize(rows);
    }
}

void engineFilterSortLimit(benchmark::State &state)
{
    run(state, filterSortLimitQuery);
}
BENCHMARK(engineFilterSortLimit)->Unit(benchmark::kMicrosecond);

void engineNewestFirst(benchmark::State &state)
{
    run(state, newestFirstQuery);
}
BENCHMARK(engineNewestFirst)->Unit(benchmark::kMicrosecond);

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// The -1 lets SQLite read the text up to its terminating null. The returned statement finalizes
// itself and must go before its connection, because sqlite3_close refuses to close while
// statements are open.
Statement prepared(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement, &sqlite3_finalize);
}

// The board's rows in a table of their own; times as seconds since 1970.
Database sqliteBoard()
{
    sqlite3 *raw = nullptr;
    sqlite3_open(":memory:", &raw);
    Database db(raw, &sqlite3_close);
    sqlite3_exec(db.get(),
        "CREATE TABLE rows (id TEXT, idx INTEGER, at INTEGER, n REAL, team TEXT, title TEXT, done INTEGER)",
        nullptr, nullptr, nullptr);
    // One transaction around all inserts spares SQLite a commit for each row.
    sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
    const Statement insert = prepared(db.get(), "INSERT INTO rows VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < boardRowCount; ++i) {
        // Rows come from boardRow with the same count that run passes to boardOf.
        const DefRow row = boardRow(i, boardRowCount);
        const QByteArray id = row.id.toUtf8();
        const QByteArray team = row.values.at(QStringLiteral("team")).string()->toUtf8();
        const QByteArray title = row.values.at(QStringLiteral("title")).string()->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as the arrays last only for this pass of
        // the loop. Parameters count from 1, while the result columns read in runSQLite count from
        // 0.
        sqlite3_bind_text(insert.get(), 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.get(), 2, row.index);
        sqlite3_bind_int64(insert.get(), 3, row.at->toSecsSinceEpoch());
        sqlite3_bind_double(insert.get(), 4, *row.values.at(QStringLiteral("n")).number());
        sqlite3_bind_text(insert.get(), 5, team.constData(), int(team.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 6, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.get(), 7, *row.values.at(QStringLiteral("done")).boolean() ? 1 : 0);
        sqlite3_step(insert.get());
        // A stepped statement must be reset before new values can be bound for the next row.
        sqlite3_reset(insert.get());
    }
    sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

void runSQLite(benchmark::State &state, const char *sql)
{
    // Declared before the query so that it is destroyed after it. Filling the table and preparing
    // the statement both stay outside the timing.
    const Database db = sqliteBoard();
    const Statement query = prepared(db.get(), sql);
    for (auto _ : state) {
        int count = 0;
        // SQLite produces rows only as it is stepped, so the loop has to run to the end for the
        // whole query to be measured.
        while (sqlite3_step(query.get()) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(query.get(), 0));
            benchmark::DoNotOptimize(sqlite3_column_int64(query.get(), 1));
            benchmark::DoNotOptimize(sqlite3_column_int64(query.get(), 2));
            benchmark::DoNotOptimize(sqlite3_column_double(query.get(), 3));
            benchmark::DoNotOptimize(sqlite3_column_text(query.get(), 4));
            benchmark::DoNotOptimize(sqlite3_column_text(query.get(), 5));
            benchmark::DoNotOptimize(sqlite3_column_int(query.get(), 6));
            ++count;
        }
        // Rewinds the statement, so the next iteration executes the query anew without preparing
        // it again.
        sqlite3_reset(query.get());
        if (count != 50)
            state.SkipWithError("unexpected row count");
    }
}

void sqliteFilterSortLimit(benchmark::State &state)
{
    // idx settles equal titles: of two rows with the same title at idx 3 and 7, the one at 3 comes
    // first.
    runSQLite(state, "SELECT * FROM rows WHERE n >= 100 ORDER BY title DESC, idx LIMIT 50");
}
BENCHMARK(sqliteFilterSortLimit)->Unit(benchmark::kMicrosecond);

void sqliteNewestFirst(benchmark::State &state)
{
    runSQLite(state, "SELECT * FROM rows ORDER BY at DESC, idx LIMIT 50");
}
BENCHMARK(sqliteNewestFirst)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
