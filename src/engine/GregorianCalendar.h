#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <optional>

namespace vorn {

// Calendar units by which periods, time sections, chart axes and date labels are computed.
// A week is the week of the year, starting on the calendar's first weekday.
enum class CalendarUnit { hour, day, week, month, year };

// The Gregorian calendar of one board: its time zone and the first day of its week. Offsets
// come from the system's time-zone data through QTimeZone.
class GregorianCalendar
{
public:
    GregorianCalendar() = default;
    GregorianCalendar(QTimeZone timeZone, Qt::DayOfWeek firstWeekday);

    const QTimeZone &timeZone() const { return m_timeZone; }
    Qt::DayOfWeek firstWeekday() const { return m_firstWeekday; }

    // The first moment of the hour, day, week, month or year that holds date; date itself
    // when the calendar has no such moment.
    QDateTime startOfUnit(const QDateTime &date, CalendarUnit unit) const;

    // date moved by count units: hours as elapsed time, the larger units on the wall clock
    // (a month after 31 January is the last day of February). A wall-clock time that daylight
    // saving skips moves forward by the gap. None outside the calendar's range.
    std::optional<QDateTime> adding(CalendarUnit unit, int count, const QDateTime &date) const;

    QDate localDate(const QDateTime &date) const;
    int year(const QDateTime &date) const { return localDate(date).year(); }
    int dayOfMonth(const QDateTime &date) const { return localDate(date).day(); }

    // The moment a wall-clock date and time of this zone names: the earlier of two in a fold,
    // moved forward by the gap in a gap.
    std::optional<QDateTime> instantOf(QDate date, QTime time) const;

    friend bool operator==(const GregorianCalendar &, const GregorianCalendar &) = default;

private:
    QTimeZone m_timeZone = QTimeZone::utc();
    Qt::DayOfWeek m_firstWeekday = Qt::Sunday;
};

} // namespace vorn
