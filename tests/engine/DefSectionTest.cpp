/*
 * Checks how DefSection::group splits rows into titled sections for a query context and an
 * optional JSON rule. The helpers build one fixed model, format and clock plus very small rows,
 * and expectSections() compares titles and row indexes in order. In the cases here a string rule
 * groups by a field, an object with a timeUnit groups by calendar period, and other rules leave
 * the rows in one untitled section. Rows are recognised by their index, so an expectation fixes
 * both the order of sections and the order of rows inside them.
 */
#include "engine/DefSection.h"

#include "DefinitionBuilders.h"
#include "JSONTestSupport.h"
#include "engine/DefQueryContext.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::field;
using vorn::test::option;
using vorn::test::parsed;
using namespace Qt::StringLiterals;

namespace {

// The zone is a parameter because the day cases run the same rows in two zones.
DefQueryContext context(const char *zone = "America/New_York")
{
    DefField level = field(u"level"_s, DefFieldType::Choice);
    // The declared order low, mid, high is the order the sections must take. No row uses mid,
    // which shows that an option without rows gets no section.
    level.options = std::vector<DefOption> { option(u"low"_s, u"Low"_s), option(u"mid"_s, u"Middle"_s),
        option(u"high"_s, u"High"_s) };
    DefKind wine;
    wine.value = u"wine"_s;
    wine.title = u"Wine"_s;
    DefKind beer;
    beer.value = u"beer"_s;
    beer.title = u"Beer"_s;

    DefQueryContext result;
    // Gives records a value before the lines below reach through it.
    result.model.records = DefRecords {};
    // No field named free is declared here; the unknown-field case relies on that.
    result.model.records->shared
        = { level, field(u"open"_s, DefFieldType::Boolean), field(u"amount"_s, DefFieldType::Number),
              field(u"note"_s, DefFieldType::Text), field(u"due"_s, DefFieldType::Date) };
    // Wine before beer is not alphabetical, so the kind case can tell declared order from sorted
    // order.
    result.model.records->kinds = std::vector<DefKind> { wine, beer };
    // The en_US locale fixes texts such as 12,500 and March 2025, and the zone decides on which
    // day a moment falls.
    result.format = DefFormat(u"en_US"_s, QTimeZone(QByteArray(zone)));
    result.asOf = QDateTime::fromString(u"2025-03-20T12:00:00Z"_s, Qt::ISODate);
    return result;
}

// A row whose only value is `value` under `key`, or no value when it is null.
DefRow row(qint64 index, const QString &key, const JSONValue &value)
{
    DefRow result;
    result.id = QString::number(index);
    result.index = index;
    // A null leaves the key absent instead of storing a null, so such a row takes the path of a
    // missing value.
    if (!value.isNull())
        result.values.insert_or_assign(key, value);
    return result;
}

DefRow dated(qint64 index, const char *at)
{
    DefRow result;
    result.id = QString::number(index);
    result.index = index;
    // A null pointer leaves the moment unset, which is how the rows under "No date" are made.
    if (at)
        result.at = QDateTime::fromString(QString::fromLatin1(at), Qt::ISODate);
    return result;
}

// The rows are DefRow::index values in the order the section must hold them.
struct Expected
{
    QString title;
    std::vector<qint64> rows;
};

void expectSections(const std::vector<DefSection> &sections, const std::vector<Expected> &expected)
{
    // The loop uses one position for both lists, so unequal sizes have to stop here. The ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_EQ(sections.size(), expected.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].title, expected[i].title) << i;
        std::vector<qint64> indexes;
        for (const DefRow &one : sections[i].rows)
            indexes.push_back(one.index);
        EXPECT_EQ(indexes, expected[i].rows) << expected[i].title.toStdString();
    }
}

} // namespace

// Without a rule, an empty row list still gives one untitled section with an empty id. With a
// rule, even an unusable one such as 5, no rows means no sections.
TEST(DefSectionTest, WithoutRowsOrRule)
{
    const DefQueryContext ctx = context();
    expectSections(DefSection::group(ctx, {}, std::nullopt), { { QString(), {} } });
    EXPECT_EQ(DefSection::group(ctx, {}, std::nullopt).front().id, QString());
    EXPECT_TRUE(DefSection::group(ctx, {}, JSONValue(u"level"_s)).empty());
    EXPECT_TRUE(DefSection::group(ctx, {}, parsed(R"({"timeUnit": "year"})")).empty());
    EXPECT_TRUE(DefSection::group(ctx, {}, JSONValue(5)).empty());

    // A rule of an unexpected kind keeps every row in one untitled group.
    const std::vector<DefRow> rows { row(0, u"level"_s, JSONValue(u"low"_s)),
        row(1, u"level"_s, JSONValue()) };
    // A null JSON value is a rule that is present, unlike std::nullopt, and the array is not
    // unwrapped although it holds a valid field name.
    for (const JSONValue &rule : { JSONValue(5), JSONValue(), parsed("[\"level\"]") }) {
        const std::vector<DefSection> sections = DefSection::group(ctx, rows, rule);
        expectSections(sections, { { QString(), { 0, 1 } } });
        EXPECT_EQ(sections.front().id, QString());
    }
}

// Declared values that have rows come first in declared order, then the rest by first occurrence,
// the missing value among them. Levels high, other, low, missing, high thus give Low {2}, High {0,
// 4}, Other {1}, None {3}.
TEST(DefSectionTest, FieldGroupsPutDeclaredValuesFirst)
{
    const DefQueryContext ctx = context();
    struct Case
    {
        const char *name;
        QString field;
        std::vector<DefRow> rows;
        std::vector<Expected> expected;
    } cases[] = {
        { "options in declared order, others after, unused options left out", u"level"_s,
            { row(0, u"level"_s, JSONValue(u"high"_s)), row(1, u"level"_s, JSONValue(u"other"_s)),
                row(2, u"level"_s, JSONValue(u"low"_s)), row(3, u"level"_s, JSONValue()),
                row(4, u"level"_s, JSONValue(u"high"_s)) },
            { { u"Low"_s, { 2 } }, { u"High"_s, { 0, 4 } }, { u"Other"_s, { 1 } }, { u"None"_s, { 3 } } } },
        { "kinds in declared order, a row without kind among the others", u"kind"_s,
            { row(0, u"x"_s, JSONValue()), row(1, u"x"_s, JSONValue()), row(2, u"x"_s, JSONValue()),
                row(3, u"x"_s, JSONValue()) },
            { { u"Wine"_s, { 3 } }, { u"Beer"_s, { 1 } }, { u"None"_s, { 0 } }, { u"cider"_s, { 2 } } } },
        { "booleans", u"open"_s,
            { row(0, u"open"_s, JSONValue(false)), row(1, u"open"_s, JSONValue(true)),
                row(2, u"open"_s, JSONValue(false)) },
            { { u"No"_s, { 0, 2 } }, { u"Yes"_s, { 1 } } } },
        { "numbers keep first occurrence and read as number texts", u"amount"_s,
            { row(0, u"amount"_s, JSONValue(12500)), row(1, u"amount"_s, JSONValue(3)),
                row(2, u"amount"_s, JSONValue(12500.0)) },
            { { u"12,500"_s, { 0, 2 } }, { u"3"_s, { 1 } } } },
        { "a text tilde stays apart from the missing group", u"note"_s,
            { row(0, u"note"_s, JSONValue(u"~"_s)), row(1, u"note"_s, JSONValue()),
                row(2, u"note"_s, JSONValue(u"~"_s)) },
            { { u"~"_s, { 0, 2 } }, { u"None"_s, { 1 } } } },
        { "an unknown field titles by the plain text of values", u"free"_s,
            { row(0, u"free"_s, parsed("[1,2]")), row(1, u"free"_s, JSONValue(u""_s)),
                row(2, u"free"_s, JSONValue(true)) },
            { { u"[1,2]"_s, { 0 } }, { QString(), { 1 } }, { u"Yes"_s, { 2 } } } },
    };
    // row() fills values but not the kind, so the kinds are set afterwards. Row 0 keeps none and
    // lands under None. The index 1 must keep pointing at the kinds case.
    cases[1].rows[1].kind = u"beer"_s;
    cases[1].rows[2].kind = u"cider"_s;
    cases[1].rows[3].kind = u"wine"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectSections(DefSection::group(ctx, c.rows, JSONValue(c.field)), c.expected);
    }

    // The missing group has the id "~", so a text value "~" needs a different id or the two groups
    // could not be told apart. The index 4 must keep pointing at the tilde case.
    const std::vector<DefSection> tilde = DefSection::group(ctx, cases[4].rows, JSONValue(u"note"_s));
    EXPECT_NE(tilde[0].id, u"~"_s);
    EXPECT_EQ(tilde[1].id, u"~"_s);
}

// Periods are cut in the zone of the context and appear by first occurrence, not by date. Row 4 is
// already 2025 in UTC but still 31 December in New York, so it belongs to 2024.
TEST(DefSectionTest, TimeGroupsFollowTheBoardCalendar)
{
    const DefQueryContext ctx = context();
    const std::vector<DefRow> rows { dated(0, "2025-03-10T15:00:00Z"), dated(1, nullptr),
        dated(2, "2025-02-03T15:00:00Z"), dated(3, "2025-03-01T15:00:00Z"),
        dated(4, "2024-12-31T23:30:00-05:00") };
    expectSections(DefSection::group(ctx, rows, parsed(R"({"timeUnit": "yearmonth"})")),
        { { u"March 2025"_s, { 0, 3 } }, { u"No date"_s, { 1 } }, { u"February 2025"_s, { 2 } },
            { u"December 2024"_s, { 4 } } });
    // Naming the field "at" reads the same moments as leaving the field out.
    expectSections(DefSection::group(ctx, rows, parsed(R"({"field": "at", "timeUnit": "year"})")),
        { { u"2025"_s, { 0, 2, 3 } }, { u"No date"_s, { 1 } }, { u"2024"_s, { 4 } } });
    // Any other unit groups by week, which starts on Sunday in en_US.
    expectSections(DefSection::group(ctx, rows, parsed(R"({"timeUnit": "yearweek", "field": 3})")),
        { { u"Week of Mar 9"_s, { 0 } }, { u"No date"_s, { 1 } }, { u"Week of Feb 2"_s, { 2 } },
            { u"Week of Feb 23"_s, { 3 } }, { u"Week of Dec 29"_s, { 4 } } });

    // Day texts count as noon UTC: in a zone fourteen hours ahead that is already the next day.
    const std::vector<DefRow> due { row(0, u"due"_s, JSONValue(u"2025-03-05"_s)),
        row(1, u"due"_s, JSONValue(u"2025-03-05T23:30:00Z"_s)), row(2, u"due"_s, JSONValue(1741176000)),
        row(3, u"due"_s, JSONValue(u"soon"_s)) };
    // The plain number in row 2 and the text "soon" in row 3 are not read as days, so both end
    // under "No date".
    const JSONValue byDay = parsed(R"({"field": "due", "timeUnit": "yearmonthdate"})");
    expectSections(
        DefSection::group(ctx, due, byDay), { { u"Mar 5"_s, { 0, 1 } }, { u"No date"_s, { 2, 3 } } });
    // Noon UTC on 5 March is 02:00 on 6 March here, and 23:30 UTC is 13:30 on 6 March, so both
    // rows move together.
    expectSections(DefSection::group(context("Pacific/Kiritimati"), due, byDay),
        { { u"Mar 6"_s, { 0, 1 } }, { u"No date"_s, { 2, 3 } } });
}
