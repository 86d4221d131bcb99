/*
 * Checks the conversions between values and their texts: strict ISO moments, lenient day texts,
 * numbers and durations. The tests are mainly tables of inputs with exact results, and a reader
 * reports failure with an empty optional. Number texts follow the process-wide default QLocale, so
 * the number tests set it through a guard that restores it at the end of its scope.
 */
#include "engine/ValueTexts.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

using namespace vorn;

namespace {

// The hour defaults to noon because parseDay() places a day at 12:00 UTC, so the day cases can
// leave the time out.
QDateTime utc(int year, int month, int day, int hour = 12, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

std::optional<QDateTime> isoDate(const char *text)
{
    return parseISODate(QString::fromUtf8(text));
}

// Sets the default locale for one test and puts the previous one back.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }

private:
    // Has no initialiser on purpose of order: a default-constructed QLocale takes the current
    // default, and members are built before the constructor body replaces that default.
    QLocale m_previous;
};

} // namespace

// The offset is subtracted, so 00:30+01:00 on 1 January becomes 23:30 on 31 December. Fractions
// may have any of the lengths shown and are cut to milliseconds: .5 is 500 ms and .123456 is 123
// ms.
TEST(ValueTextsTest, ReadsRFC3339DateTimes)
{
    const struct
    {
        const char *text;
        QDateTime moment;
    } accepted[] = {
        { "2024-03-07T10:00:00Z", utc(2024, 3, 7, 10) },
        { "2024-03-07T10:00:00.250Z", utc(2024, 3, 7, 10, 0, 0, 250) },
        { "2024-03-07T11:00:00+01:00", utc(2024, 3, 7, 10) },
        { "2024-03-07T05:30:00-04:30", utc(2024, 3, 7, 10) },
        { "2024-03-07T10:00:00.5+00:00", utc(2024, 3, 7, 10, 0, 0, 500) },
        { "2024-03-07T10:00:00.123456Z", utc(2024, 3, 7, 10, 0, 0, 123) },
        { "2024-01-01T00:30:00+01:00", utc(2023, 12, 31, 23, 30) },
        { "2024-02-29T23:59:59Z", utc(2024, 2, 29, 23, 59, 59) },
    };
    for (const auto &c : accepted)
        EXPECT_EQ(isoDate(c.text), c.moment) << c.text;

    // Forms that denote the same instant give the same moment.
    EXPECT_EQ(isoDate("2024-03-07T10:00:00.000Z"), isoDate("2024-03-07T11:00:00+01:00"));

    // This reader neither trims nor carries. It refuses 2024-02-30, which parseDay() turns into 1
    // March, and it needs seconds, a zone, a capital T and Z, and a colon in the offset.
    for (const char *text : {
             "2024-03-07",
             "2024-03-07T10:00:00",
             "2024-03-07T10:00Z",
             "2024-03-07 10:00:00Z",
             "2024-03-07t10:00:00z",
             "2024-03-07T10:00:00+0100",
             "2024-03-07T10:00:00.Z",
             "2024-02-30T10:00:00Z",
             "2023-02-29T10:00:00Z",
             "2024-13-01T10:00:00Z",
             "2024-03-07T24:00:00Z",
             "2024-03-07T10:60:00Z",
             "2024-03-07T10:00:00+24:00",
             "2024-03-07T10:00:00Z ",
             " 2024-03-07T10:00:00Z",
             "2024-03-07T10:00:00Z\n",
             "",
         }) {
        EXPECT_FALSE(isoDate(text)) << text;
    }
}

// Milliseconds are cut, not rounded: 10:00:00.999 stays at 10:00:00. The round trip below
// therefore holds for whole seconds, and an invalid date gives an empty text.
TEST(ValueTextsTest, WritesDatesInUTCWithWholeSeconds)
{
    EXPECT_EQ(formatISODate(utc(2024, 3, 7, 10, 0, 0, 999)), QStringLiteral("2024-03-07T10:00:00Z"));
    EXPECT_EQ(formatISODate(QDateTime(QDate(2024, 3, 7), QTime(11, 5, 9), Qt::OffsetFromUTC, 3600)),
        QStringLiteral("2024-03-07T10:05:09Z"));
    EXPECT_EQ(parseISODate(formatISODate(utc(1999, 12, 31, 23, 59, 58))), utc(1999, 12, 31, 23, 59, 58));
    EXPECT_TRUE(formatISODate(QDateTime()).isEmpty());
}

// The text is split at dashes, pieces that are not whole numbers are skipped, and exactly three
// must remain. So "x-2024-03-07" is read, while "2024-03-07-1" has four and "2024-03-07T10:00" has
// two. Values out of range carry: month 0 is the December before, day 0 the last day of the month
// before, and day 400 of 2024 is 34 days into 2025, 3 February.
TEST(ValueTextsTest, ReadsDaysWithCalendarCarry)
{
    const struct
    {
        const char *text;
        // QDate has no year 0, so the text year 0000 is expected as year -1.
        std::optional<QDateTime> moment;
    } cases[] = {
        { "2024-03-07", utc(2024, 3, 7) },
        { "2024-3-7", utc(2024, 3, 7) },
        { "+2024-+03-07", utc(2024, 3, 7) },
        { "x-2024-03-07", utc(2024, 3, 7) },
        { "-2024--03-07-", utc(2024, 3, 7) },
        { "2024-02-30", utc(2024, 3, 1) },
        { "2023-02-29", utc(2023, 3, 1) },
        { "2024-13-01", utc(2025, 1, 1) },
        { "2024-00-10", utc(2023, 12, 10) },
        { "2024-03-00", utc(2024, 2, 29) },
        { "2024-01-400", utc(2025, 2, 3) },
        { "0001-01-01", utc(1, 1, 1) },
        { "0000-12-31", QDateTime(QDate(-1, 12, 31), QTime(12, 0), Qt::UTC) },
        { "2024-03", std::nullopt },
        { "2024-03-07T10:00", std::nullopt },
        { "2024-03-07-1", std::nullopt },
        { "2024- 03-07", std::nullopt }, // " 03" is not a number
        { "2024-٣-07", std::nullopt }, // only ASCII digits
        { "99999999999999999999-01-01", std::nullopt }, // beyond 64 bits: skipped, two remain
        { "9223372036854775807-01-01", std::nullopt }, // beyond any calendar
        { "2024-9223372036854775807-01", std::nullopt },
        { "2024-01-9223372036854775807", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseDay(QString::fromUtf8(c.text)), c.moment) << c.text;
}

// Rounding looks at the shortest decimal form, and ties go to the even digit: 0.125 gives 0.12 and
// 0.135 gives 0.14. Trailing zeros go, so 1.005 becomes 1.00 and then 1, and a result of zero
// loses its minus sign.
TEST(ValueTextsTest, FormatsNumbersWithTwoDigitsTiesToEven)
{
    // Pins the decimal point, which would otherwise depend on the machine running the test.
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct
    {
        double x;
        const char *text;
    } cases[] = {
        { 3, "3" },
        { 2.5, "2.5" },
        { 2.50001, "2.5" },
        { 1234567.891, "1234567.89" },
        { 0.125, "0.12" },
        { 0.135, "0.14" },
        { 0.1251, "0.13" },
        { 2.675, "2.68" }, // shortest form "2.675" is a tie; the binary value lies just below
        { 1.005, "1" },
        { 9.995, "10" },
        { 99.999, "100" },
        { -1.5, "-1.5" },
        { -0.125, "-0.12" },
        { -0.001, "0" },
        { -0.0, "0" },
        { 0.1 + 0.2, "0.3" },
        { 1e21, "1000000000000000000000" },
        { 5e-324, "0" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.x), QString::fromUtf8(c.text)) << c.x;
}

TEST(ValueTextsTest, FormatsNumbersInTheCurrentLocale)
{
    {
        // Each guard has its own block, so the first locale is put back before the second is set.
        const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(formatNumber(1234567.25), QStringLiteral("1234567,25"));
        EXPECT_EQ(formatNumber(-2.5), QStringLiteral("-2,5"));
    }
    {
        const DefaultLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
        // Picks up the default just set. The expected text is built from it, so the test does not
        // depend on which digit shapes the locale data use.
        const QLocale locale;
        EXPECT_EQ(formatNumber(12.5),
            locale.toString(1) + locale.toString(2) + locale.decimalPoint() + locale.toString(5));
    }
}

// Below 60, negatives included, the text is in seconds; from there smaller remainders are cut, so
// 90 gives 1 min and 3659 gives 1 h. Hours never turn into days. The largest value leaves 1807 s
// after its whole hours, hence 30 min.
TEST(ValueTextsTest, FormatsDurations)
{
    const struct
    {
        std::int64_t seconds;
        const char *text;
    } cases[] = {
        { 0, "0 s" },
        { 59, "59 s" },
        { -5, "-5 s" },
        { -3600, "-3600 s" },
        { 60, "1 min" },
        { 90, "1 min" },
        { 3599, "59 min" },
        { 3600, "1 h" },
        { 3659, "1 h" },
        { 3661, "1 h 1 min" },
        { 7260, "2 h 1 min" },
        { 86400, "24 h" },
        { std::numeric_limits<std::int64_t>::min(), "-9223372036854775808 s" },
        { std::numeric_limits<std::int64_t>::max(), "2562047788015215 h 30 min" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDuration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}
