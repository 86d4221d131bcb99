#include "engine/GregorianCalendar.h"

#include "EngineTestSupport.h"
#include "engine/LocaleTexts.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::utc;

namespace {

QString iso(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODate);
}

GregorianCalendar calendarIn(const char *zone, Qt::DayOfWeek first = Qt::Sunday)
{
    QTimeZone timeZone(zone);
    EXPECT_TRUE(timeZone.isValid()) << zone;
    return GregorianCalendar(timeZone, first);
}

} // namespace

TEST(GregorianCalendar, UnitStartsAcrossDaylightSaving)
{
    struct Case
    {
        const char *zone;
        const char *date;
        CalendarUnit unit;
        const char *start;
    };
    const Case cases[] = {
        // New York springs forward at 02:00 on 9 March 2025: that day has 23 hours.
        { "America/New_York", "2025-03-09T12:00:00Z", CalendarUnit::day, "2025-03-09T05:00:00Z" },
        { "America/New_York", "2025-03-10T12:00:00Z", CalendarUnit::day, "2025-03-10T04:00:00Z" },
        { "America/New_York", "2025-03-09T08:15:00Z", CalendarUnit::hour, "2025-03-09T08:00:00Z" },
        { "America/New_York", "2025-03-20T12:00:00Z", CalendarUnit::month, "2025-03-01T05:00:00Z" },
        { "America/New_York", "2025-07-04T12:00:00Z", CalendarUnit::year, "2025-01-01T05:00:00Z" },
        // 04:30Z is still 28 February in New York.
        { "America/New_York", "2025-03-01T04:30:00Z", CalendarUnit::month, "2025-02-01T05:00:00Z" },
        // The repeated hour of 2 November 2025: each 01:xx keeps its own start.
        { "America/New_York", "2025-11-02T05:30:00Z", CalendarUnit::hour, "2025-11-02T05:00:00Z" },
        { "America/New_York", "2025-11-02T06:30:00Z", CalendarUnit::hour, "2025-11-02T06:00:00Z" },
        // São Paulo skipped midnight on 4 November 2018: the day starts at 01:00.
        { "America/Sao_Paulo", "2018-11-04T15:00:00Z", CalendarUnit::day, "2018-11-04T03:00:00Z" },
        { "Europe/Berlin", "2025-03-30T12:00:00Z", CalendarUnit::day, "2025-03-29T23:00:00Z" },
        { "Europe/Berlin", "2025-03-31T12:00:00Z", CalendarUnit::day, "2025-03-30T22:00:00Z" },
    };
    for (const Case &c : cases) {
        const GregorianCalendar calendar = calendarIn(c.zone);
        EXPECT_EQ(iso(calendar.startOfUnit(utc(c.date), c.unit)), QString::fromUtf8(c.start))
            << c.zone << " " << c.date;
    }
}

TEST(GregorianCalendar, WeeksStartOnTheLocalesFirstWeekday)
{
    const Qt::DayOfWeek us = LocaleTexts(QStringLiteral("en_US")).firstWeekday();
    const Qt::DayOfWeek germany = LocaleTexts(QStringLiteral("de_DE")).firstWeekday();
    EXPECT_EQ(us, Qt::Sunday);
    EXPECT_EQ(germany, Qt::Monday);

    // Wednesday 12 March 2025, noon in Berlin.
    const QDateTime wednesday = utc("2025-03-12T11:00:00Z");
    EXPECT_EQ(iso(calendarIn("Europe/Berlin", us).startOfUnit(wednesday, CalendarUnit::week)),
        QStringLiteral("2025-03-08T23:00:00Z"));
    EXPECT_EQ(iso(calendarIn("Europe/Berlin", germany).startOfUnit(wednesday, CalendarUnit::week)),
        QStringLiteral("2025-03-09T23:00:00Z"));
    // A Sunday starts its own week in the United States and ends one in Germany.
    const QDateTime sunday = utc("2025-03-16T11:00:00Z");
    EXPECT_EQ(iso(calendarIn("Europe/Berlin", us).startOfUnit(sunday, CalendarUnit::week)),
        QStringLiteral("2025-03-15T23:00:00Z"));
    EXPECT_EQ(iso(calendarIn("Europe/Berlin", germany).startOfUnit(sunday, CalendarUnit::week)),
        QStringLiteral("2025-03-09T23:00:00Z"));
}

TEST(GregorianCalendar, AddingKeepsTheWallClock)
{
    const GregorianCalendar newYork = calendarIn("America/New_York");
    struct Case
    {
        CalendarUnit unit;
        int count;
        const char *from;
        const char *to;
    };
    const Case cases[] = {
        // A day across the spring change is 23 hours long; an hour is always 3600 s.
        { CalendarUnit::day, 1, "2025-03-09T05:00:00Z", "2025-03-10T04:00:00Z" },
        { CalendarUnit::hour, 1, "2025-03-09T06:30:00Z", "2025-03-09T07:30:00Z" },
        { CalendarUnit::week, 1, "2025-03-02T05:00:00Z", "2025-03-09T05:00:00Z" },
        { CalendarUnit::week, 1, "2025-03-09T05:00:00Z", "2025-03-16T04:00:00Z" },
        // 31 January plus a month is the last day of February.
        { CalendarUnit::month, 1, "2025-01-31T17:00:00Z", "2025-02-28T17:00:00Z" },
        { CalendarUnit::year, 1, "2024-02-29T17:00:00Z", "2025-02-28T17:00:00Z" },
        // 02:30 on 8 March plus a day falls in the gap and moves forward to 03:30.
        { CalendarUnit::day, 1, "2025-03-08T07:30:00Z", "2025-03-09T07:30:00Z" },
    };
    for (const Case &c : cases) {
        const auto moved = newYork.adding(c.unit, c.count, utc(c.from));
        ASSERT_TRUE(moved) << c.from;
        EXPECT_EQ(iso(*moved), QString::fromUtf8(c.to)) << c.from;
    }
}

TEST(GregorianCalendar, WallClockInAFoldTakesTheEarlierMoment)
{
    const GregorianCalendar newYork = calendarIn("America/New_York");
    const auto fold = newYork.instantOf(QDate(2025, 11, 2), QTime(1, 30));
    ASSERT_TRUE(fold);
    EXPECT_EQ(iso(*fold), QStringLiteral("2025-11-02T05:30:00Z"));
}

TEST(GregorianCalendar, YearAndDayAreReadInTheZone)
{
    const GregorianCalendar tokyo = calendarIn("Asia/Tokyo");
    const QDateTime newYearsEveUtc = utc("2024-12-31T20:00:00Z");
    EXPECT_EQ(tokyo.year(newYearsEveUtc), 2025);
    EXPECT_EQ(tokyo.dayOfMonth(newYearsEveUtc), 1);
}
