#include "engine/DefQueryContext.h"

#include "EngineTestSupport.h"
#include "definitions/DefModel.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

DefRow row(const char *id, qint64 index, const char *values = "{}", const char *at = nullptr)
{
    DefRow made;
    made.id = QString::fromUtf8(id);
    made.index = index;
    made.values = *parsed(values).object();
    if (at)
        made.at = utc(at);
    return made;
}

QStringList ids(const std::vector<DefRow> &rows)
{
    QStringList out;
    for (const DefRow &r : rows)
        out.append(r.id);
    return out;
}

QStringList idList(const char *commaSeparated)
{
    return QString::fromUtf8(commaSeparated).split(u',', Qt::SkipEmptyParts);
}

DefModel recordsModel()
{
    DefModel model;
    model.records = DefRecords {};
    return model;
}

// A context in New York at noon on Wednesday 12 March 2025 (16:00 UTC).
DefQueryContext context(std::vector<DefRow> records, std::vector<DefRow> notes = {}, bool withRecords = true)
{
    DefQueryContext q;
    if (withRecords)
        q.model = recordsModel();
    for (DefRow &r : notes)
        r.source = DefRow::Source::notes;
    q.records = std::move(records);
    q.notes = std::move(notes);
    q.format = usFormat();
    q.asOf = utc("2025-03-12T16:00:00Z");
    return q;
}

QStringList queryIds(const DefQueryContext &q, const char *query)
{
    return ids(q.runQuery(parsed(query)));
}

} // namespace

TEST(DefQueryContextSource, DefaultsAndDataKey)
{
    const DefQueryContext q = context({ row("old", 0, "{}", "2025-01-01T00:00:00Z"),
                                          row("new", 1, "{}", "2025-03-01T00:00:00Z"), row("none", 2) },
        { row("n1", 0, "{\"created_at\": \"2025-01-01T00:00:00Z\"}"),
            row("n2", 1, "{\"created_at\": \"2025-02-01T00:00:00Z\"}") });

    EXPECT_EQ(ids(q.runQuery(std::nullopt)), idList("new,old,none"));
    EXPECT_EQ(queryIds(q, "[1, 2]"), idList("new,old,none"));
    EXPECT_EQ(queryIds(q, R"({"data": "notes"})"), idList("n2,n1"));
    EXPECT_EQ(queryIds(q, R"({"data": "Notes"})"), idList("new,old,none"));
    EXPECT_EQ(queryIds(q, R"({"data": 3})"), idList("new,old,none"));

    // A board without records reads its notes by default, and "records" still means records.
    const DefQueryContext notesOnly = context({ row("r", 0) }, { row("n1", 0), row("n2", 1) }, false);
    EXPECT_EQ(ids(notesOnly.runQuery(std::nullopt)), idList("n1,n2"));
    EXPECT_EQ(queryIds(notesOnly, R"({"data": "records"})"), idList("r"));
}

TEST(DefQueryContextFilters, MalformedFiltersLeaveNoRows)
{
    const DefQueryContext q = context({ row("a", 0, R"({"n": 1})"), row("b", 1, R"({"n": 2})") });
    struct Case
    {
        const char *filter;
        std::optional<QString> error;
    };
    const Case cases[] = {
        { "3", QStringLiteral("not an object") },
        { "{}", QStringLiteral("no field") },
        { R"({"and": 3})", QStringLiteral("and is not a list") },
        { R"({"or": {}})", QStringLiteral("or is not a list") },
        { R"({"and": [{"field": "n", "gt": 0}, {"field": "n"}]})", QStringLiteral("no supported operator") },
        { R"({"not": {"field": 1, "equal": 1}})", QStringLiteral("no field") },
        { R"({"field": "n", "range": [1]})", QStringLiteral("no supported operator") },
        { R"({"field": "n", "valid": "yes"})", QStringLiteral("no supported operator") },
        { R"({"field": "n", "x-period": 7})", QStringLiteral("no supported operator") },
        { R"({"field": "n", "oneOf": 1})", QStringLiteral("no supported operator") },
        { R"({"field": "n", "equal": null})", std::nullopt },
        { R"({"or": []})", std::nullopt },
    };
    for (const Case &c : cases) {
        const JSONValue filter = parsed(c.filter);
        EXPECT_EQ(DefQueryContext::filterError(filter), c.error) << c.filter;
        const QByteArray query = R"({"transform": [{"filter": )" + QByteArray(c.filter) + "}]}";
        if (c.error) {
            EXPECT_TRUE(q.runQuery(parsed(query.constData())).empty()) << c.filter;
        }
    }
    // A filter step keeps rows only when every filter of every step holds.
    EXPECT_EQ(
        queryIds(q,
            R"({"transform": [{"filter": {"field": "n", "gte": 1}}, {"filter": {"field": "n", "lt": 2}}]})"),
        idList("a"));
}

TEST(DefQueryContextFilters, Predicates)
{
    const DefQueryContext q = context({});
    DefRow r
        = row("r", 0, R"({"n": 3, "t": "kiwi", "flag": true, "gone": null, "name": "Café", "list": [1, 2]})");
    r.kind = QStringLiteral("fruit");
    const DefRow bare = row("bare", 1);

    struct Case
    {
        const char *predicate;
        bool matchesRow;
    };
    const Case cases[] = {
        { R"({"field": "n", "valid": true})", true },
        { R"({"field": "gone", "valid": false})", true },
        { R"({"field": "missing", "valid": false})", true },
        { R"({"field": "images", "valid": true})", false },
        { R"({"field": "kind", "equal": "fruit"})", true },
        { R"({"field": "n", "equal": 3})", true },
        { R"({"field": "n", "equal": "3"})", false },
        // Texts compare under canonical equivalence: "Cafe" + combining acute equals "Café".
        { "{\"field\": \"name\", \"equal\": \"Cafe\\u0301\"}", true },
        { R"({"field": "list", "equal": [1, 2]})", true },
        { R"({"field": "n", "oneOf": [1, "3", 3]})", true },
        { R"({"field": "n", "oneOf": []})", false },
        { R"({"field": "n", "range": [1, 3]})", true },
        { R"({"field": "n", "range": [3, 5]})", true },
        { R"({"field": "n", "range": [4, 5]})", false },
        // Numbers rank below texts, whatever the text.
        { R"({"field": "t", "gt": 3})", true },
        { R"({"field": "n", "lt": "m"})", true },
        { R"({"field": "t", "range": [1, "z"]})", true },
        { R"({"field": "t", "range": [1, 5]})", false },
        { R"({"field": "n", "range": ["a", 10]})", false },
        { R"({"field": "flag", "gte": 1})", true },
        { R"({"field": "t", "lt": "kiwj"})", true },
        // A bound equal to the value: the strict bounds leave the row out, the inclusive ones keep it.
        { R"({"field": "n", "gt": 3})", false },
        { R"({"field": "n", "gte": 3})", true },
        { R"({"field": "n", "lt": 3})", false },
        { R"({"field": "n", "lte": 3})", true },
        { R"({"field": "t", "gt": "kiwi"})", false },
        { R"({"field": "t", "gte": "kiwi"})", true },
        { R"({"field": "t", "lt": "kiwi"})", false },
        { R"({"field": "t", "lte": "kiwi"})", true },
        // Only the first of lt, lte, gt, gte is used.
        { R"({"field": "n", "lt": 4, "gt": 10})", true },
        { R"({"field": "missing", "lt": 4})", false },
        { R"({"field": "missing", "equal": null})", false },
        { R"({"and": []})", true },
        { R"({"or": []})", false },
        { R"({"or": [{"field": "n", "equal": 1}, {"field": "t", "equal": "kiwi"}]})", true },
        { R"({"not": {"field": "n", "equal": 3}})", false },
        { R"({"field": "n"})", false },
        { R"({})", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(q.matches(parsed(c.predicate), r), c.matchesRow) << c.predicate;
    EXPECT_FALSE(q.matches(parsed(R"({"field": "n", "valid": true})"), bare));
    EXPECT_TRUE(q.matches(parsed(R"({"field": "at", "valid": false})"), bare));
}

TEST(DefQueryContextPeriods, RollingAndCalendarPeriods)
{
    // asOf is 12:00 on Wednesday 12 March 2025 in New York, three days after the spring change.
    const DefQueryContext q = context({});
    const auto inPeriod = [&](const char *period, const char *date) {
        DefRow r = row("r", 0);
        r.values[QStringLiteral("d")] = text(date);
        const QByteArray predicate = R"({"field": "d", "x-period": ")" + QByteArray(period) + "\"}";
        return q.matches(parsed(predicate.constData()), r);
    };
    struct Case
    {
        const char *period;
        const char *date;
        bool inside;
    };
    const Case cases[] = {
        { "7d", "2025-03-05T16:00:00Z", true },
        { "7d", "2025-03-05T15:59:59Z", false },
        { "7d", "2025-03-12T16:00:00Z", true },
        { "7d", "2025-03-12T16:00:01Z", false },
        { "24h", "2025-03-11T16:00:00Z", true },
        { "day", "2025-03-12T04:00:00Z", true },
        { "day", "2025-03-12T03:59:59Z", false },
        // The week starts on Sunday 9 March, the 23-hour day of the change, at 05:00 UTC.
        { "week", "2025-03-09T05:00:00Z", true },
        { "week", "2025-03-09T04:59:59Z", false },
        { "week", "2025-03-16T03:59:59Z", true },
        { "fortnight", "2025-03-16T04:00:00Z", false },
        { "fortnight", "2025-03-10T00:00:00Z", true },
        // March in New York runs from 05:00 UTC on the 1st (EST) to 04:00 UTC on 1 April (EDT).
        { "month", "2025-03-01T05:00:00Z", true },
        { "month", "2025-03-01T04:59:59Z", false },
        { "month", "2025-04-01T03:59:59Z", true },
        { "month", "2025-04-01T04:00:00Z", false },
        // A day text counts as noon UTC of that day.
        { "month", "2025-03-01", true },
        { "year", "2025-01-01T05:00:00Z", true },
        { "year", "2024-12-31T23:00:00-05:00", false },
        { "month", "March", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(inPeriod(c.period, c.date), c.inside) << c.period << " " << c.date;

    // A plain number counts as seconds since 1970.
    DefRow seconds = row("s", 0, R"({"d": 1741795200})"); // 2025-03-12T16:00:00Z
    EXPECT_TRUE(q.matches(parsed(R"({"field": "d", "x-period": "day"})"), seconds));
}

TEST(DefQueryContextSort, ValueOrderInBothDirections)
{
    const DefQueryContext q = context({
        row("three", 0, R"({"v": 3})"),
        row("b", 1, R"({"v": "b"})"),
        row("missing", 2),
        row("ten", 3, R"({"v": 10})"),
        row("a", 4, R"({"v": "a"})"),
        row("null", 5, R"({"v": null})"),
    });
    EXPECT_EQ(
        queryIds(q, R"({"transform": [{"sort": [{"field": "v"}]}]})"), idList("three,ten,a,b,missing,null"));
    EXPECT_EQ(queryIds(q, R"({"transform": [{"sort": [{"field": "v", "order": "descending"}]}]})"),
        idList("b,a,ten,three,missing,null"));
}

TEST(DefQueryContextSort, DatesTiesAndTextOrder)
{
    const DefQueryContext q = context({
        row("day", 0, R"({"d": "2025-03-05", "t": "\uFFFD"})"),
        row("morning", 1, R"({"d": "2025-03-05T10:00:00Z", "t": "\uD83D\uDE00"})"),
        row("early", 2, R"({"d": "2025-03-04T23:00:00-05:00", "t": "e\u0301"})"),
        row("late", 3, R"({"d": "2025-03-05T12:00:01Z", "t": "\u00E9"})"),
    });
    // The day text is noon UTC; the offset text is 04:00 UTC on 5 March.
    EXPECT_EQ(
        queryIds(q, R"({"transform": [{"sort": [{"field": "d"}]}]})"), idList("early,morning,day,late"));
    // Scalar order puts U+FFFD before U+1F600 (UTF-16 units would not); the two spellings of
    // "é" are equal, so their index decides, in both directions.
    EXPECT_EQ(
        queryIds(q, R"({"transform": [{"sort": [{"field": "t"}]}]})"), idList("early,late,day,morning"));
    EXPECT_EQ(queryIds(q, R"({"transform": [{"sort": [{"field": "t", "order": "descending"}]}]})"),
        idList("morning,day,early,late"));
}

TEST(DefQueryContextSort, SortStepsAndKeys)
{
    const DefQueryContext q = context({
        row("r0", 0, R"({"g": 1, "n": 5})", "2025-03-01T00:00:00.250Z"),
        row("r1", 1, R"({"g": 2, "n": 1})", "2025-03-01T00:00:00.750Z"),
        row("r2", 2, R"({"g": 1, "n": 9})", "2025-03-02T00:00:00Z"),
        row("r3", 3, R"({"g": 2, "n": 1})"),
    });
    // Later keys break ties of earlier ones; the index breaks the rest.
    EXPECT_EQ(
        queryIds(q, R"({"transform": [{"sort": [{"field": "g"}, {"field": "n", "order": "descending"}]}]})"),
        idList("r2,r0,r1,r3"));
    // An empty sort array sorts by index only; a second sort step is ignored.
    EXPECT_EQ(
        queryIds(q, R"({"transform": [{"sort": []}, {"sort": [{"field": "n"}]}]})"), idList("r0,r1,r2,r3"));
    // Entries without a text field are skipped; steps that are not objects are passed over.
    EXPECT_EQ(queryIds(q, R"({"transform": [3, {}, {"sort": [{"field": 1}, {}, {"field": "n"}]}]})"),
        idList("r1,r3,r0,r2"));
    // Row times compare in whole seconds, so r0 and r1 tie on "at" and keep their order.
    EXPECT_EQ(queryIds(q, R"({"transform": [{"sort": [{"field": "at"}]}]})"), idList("r0,r1,r2,r3"));
    EXPECT_EQ(q.records[0].value(QStringLiteral("at")), text("2025-03-01T00:00:00Z"));
    // Before 1970 a fraction still belongs to the second it follows: 23:59:59.5 is ":59".
    const DefQueryContext early = context({ row("epoch", 0, "{}", "1970-01-01T00:00:00Z"),
        row("before", 1, "{}", "1969-12-31T23:59:59.500Z") });
    EXPECT_EQ(queryIds(early, R"({"transform": [{"sort": [{"field": "at"}]}]})"), idList("before,epoch"));

    std::vector<DefQueryContext::SortField> byN { { QStringLiteral("n"), false } };
    EXPECT_TRUE(DefQueryContext::rowOrder(q.records[1], q.records[3], byN));
    EXPECT_FALSE(DefQueryContext::rowOrder(q.records[3], q.records[1], byN));
    EXPECT_TRUE(DefQueryContext::rowOrder(q.records[0], q.records[2], byN));
}

TEST(DefQueryContextLimit, CutsAfterSorting)
{
    const DefQueryContext q
        = context({ row("a", 0, R"({"n": 1})"), row("b", 1, R"({"n": 3})"), row("c", 2, R"({"n": 2})") });
    struct Case
    {
        const char *limit;
        const char *expected;
    };
    const Case cases[] = {
        { "2.9", "b,c" },
        { "0", "" },
        { "\"3\"", "b,c,a" },
        { "-1", "" },
        { "1e300", "b,c,a" },
        { "-1e300", "" },
        { "null", "b,c,a" },
    };
    for (const Case &c : cases) {
        const QByteArray query
            = R"({"transform": [{"sort": [{"field": "n", "order": "descending"}]}], "x-limit": )"
            + QByteArray(c.limit) + "}";
        EXPECT_EQ(queryIds(q, query.constData()), idList(c.expected)) << c.limit;
    }
}

TEST(DefQueryContextMemo, SameQueryOnceDifferentQueriesApart)
{
    DefQueryContext q = context({ row("a", 0, R"({"n": 1})"), row("b", 1, R"({"n": 2})") });
    const JSONValue first = parsed(R"({"x-limit": 1})");
    const SharedRows once = q.rows(first);
    // A copy of the context shares the memo: the same query is served, not run again.
    const DefQueryContext copy = q;
    EXPECT_EQ(copy.rows(parsed(R"({"x-limit": 1})")).get(), once.get());

    // Queries that differ only in a text's content, a number or nesting must not share a key.
    const char *others[] = {
        R"({"x-limit": 2})",
        R"({"x-limit": 1, "data": "records"})",
        R"({"transform": [{"filter": {"field": "n", "equal": 2}}]})",
        R"({"transform": [{"filter": {"field": "n", "equal": "2"}}]})",
        R"({"transform": [{"filter": {"and": [{"field": "n", "equal": 2}]}}]})",
    };
    QStringList seen;
    for (const char *other : others) {
        const SharedRows rows = q.rows(parsed(other));
        EXPECT_NE(rows.get(), once.get()) << other;
        seen.append(ids(*rows).join(u','));
    }
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("a,b"), QStringLiteral("a"), QStringLiteral("b"), QString(),
            QStringLiteral("b") }));
    // Inherited filters are part of the key.
    EXPECT_EQ(ids(*q.rows(std::nullopt)), idList("a,b"));
    EXPECT_EQ(ids(*q.rows(std::nullopt, { parsed(R"({"field": "n", "equal": 2})") })), idList("b"));
    // "data" drops inherited filters.
    EXPECT_EQ(ids(*q.rows(parsed(R"({"data": "records"})"), { parsed(R"({"field": "n", "equal": 2})") })),
        idList("a,b"));
}

TEST(DefRow, DoneAndValues)
{
    DefField status = field("status", DefFieldType::Choice);
    DefOption open;
    open.value = QStringLiteral("open");
    DefOption closed;
    closed.value = QStringLiteral("closed");
    closed.done = true;
    status.options = std::vector<DefOption> { open, closed };
    DefField plainDone = field("state", DefFieldType::Text);

    DefKind task;
    task.value = QStringLiteral("task");
    task.fields = { status };
    DefModel model;
    model.records = DefRecords {};
    model.records->shared = { plainDone };
    model.records->kinds = std::vector<DefKind> { task };
    model.notes = std::vector<DefField> { status };

    DefRow record = row("r", 0, R"({"status": "closed", "state": "closed"})");
    EXPECT_TRUE(record.isDone(model)); // without a kind every kind's fields count
    record.kind = QStringLiteral("task");
    EXPECT_TRUE(record.isDone(model));
    record.kind = QStringLiteral("event");
    EXPECT_FALSE(record.isDone(model)); // an unknown kind has only the shared fields
    record.kind = QStringLiteral("task");
    record.values[QStringLiteral("status")] = text("open");
    EXPECT_FALSE(record.isDone(model));

    DefRow note = row("n", 0, R"({"status": "closed"})");
    note.source = DefRow::Source::notes;
    EXPECT_TRUE(note.isDone(model));
    model.notes.reset();
    EXPECT_FALSE(note.isDone(model));

    DefRow pictured = row("p", 0);
    EXPECT_FALSE(pictured.value(QStringLiteral("images")));
    EXPECT_FALSE(pictured.value(QStringLiteral("kind")));
    pictured.images = { QStringLiteral("a.jpg") };
    EXPECT_EQ(pictured.value(QStringLiteral("images")), parsed(R"(["a.jpg"])"));
}
