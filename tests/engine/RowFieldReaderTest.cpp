#include "engine/RowFieldReader.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

DefRow rowWith(std::initializer_list<std::pair<const char *, JSONValue>> values)
{
    DefRow row;
    for (const auto &[name, value] : values)
        row.values[QString::fromLatin1(name)] = value;
    row.kind = QStringLiteral("task");
    row.at = QDateTime(QDate(2025, 3, 12), QTime(16, 0), QTimeZone::utc());
    return row;
}

// Many values, so that "title" sits further in than the reader steps.
DefRow wideRow()
{
    DefRow row = rowWith({ { "title", JSONValue(QStringLiteral("Far")) } });
    for (char c = 'a'; c <= 'r'; ++c)
        row.values[QString(QLatin1Char(c))] = JSONValue(double(c));
    return row;
}

} // namespace

TEST(RowFieldReader, ReadsEachRowAsTheRowItselfDoes)
{
    // Rows that keep a field at one place, move it, lack it, hold a null, or hold it beyond
    // the places the reader remembers, in an order that makes every guess both hit and miss.
    const std::vector<DefRow> rows {
        rowWith({ { "n", JSONValue(3.0) }, { "title", JSONValue(QStringLiteral("One")) } }),
        rowWith({ { "n", JSONValue(4.0) }, { "title", JSONValue(QStringLiteral("Two")) } }),
        rowWith({ { "a", JSONValue(true) }, { "n", JSONValue(5.0) }, { "title", JSONValue(QStringLiteral("2025-03-01")) } }),
        rowWith({ { "title", JSONValue(QStringLiteral("Three")) } }),
        rowWith({ { "n", JSONValue() }, { "title", JSONValue() } }),
        wideRow(),
        rowWith({ { "n", JSONValue(6.0) }, { "tITLE", JSONValue(QStringLiteral("Case")) } }),
        rowWith({ { "n", JSONValue(7.0) }, { "title", JSONValue(QStringLiteral("Last")) } }),
    };
    for (const QString &field : { QStringLiteral("n"), QStringLiteral("title"), QStringLiteral("a"),
             QStringLiteral("kind"), QStringLiteral("at"), QStringLiteral("missing") }) {
        RowFieldReader reader(field);
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(reader.value(rows[i]), rows[i].value(field)) << field.toStdString() << " row " << i;
                const std::optional<SortKey> expected = rows[i].sortKey(field);
                const std::optional<SortKey> read = reader.sortKey(rows[i]);
                ASSERT_EQ(read.has_value(), expected.has_value()) << field.toStdString() << " row " << i;
                if (expected) {
                    EXPECT_TRUE(*read == *expected) << field.toStdString() << " row " << i;
                }
            }
        }
    }
}
