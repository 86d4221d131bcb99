#include "engine/GregorianCalendar.h"

namespace vorn {

namespace {

constexpr qint64 msecsPerHour = 3600 * 1000;
constexpr qint64 msecsPerDay = 24 * msecsPerHour;

int offsetMSecsAt(const QTimeZone &zone, qint64 utcMSecs)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMSecs, QTimeZone::utc())) * 1000;
}

} // namespace

GregorianCalendar::GregorianCalendar(QTimeZone timeZone, Qt::DayOfWeek firstWeekday)
    : m_timeZone(timeZone.isValid() ? std::move(timeZone) : QTimeZone::utc())
    , m_firstWeekday(firstWeekday)
{
}

QDate GregorianCalendar::localDate(const QDateTime &date) const
{
    return date.toTimeZone(m_timeZone).date();
}

QDateTime GregorianCalendar::startOfUnit(const QDateTime &date, CalendarUnit unit) const
{
    if (!date.isValid())
        return date;
    const QDateTime local = date.toTimeZone(m_timeZone);
    const QDate day = local.date();
    QDateTime start;
    switch (unit) {
    case CalendarUnit::hour: {
        // Counted back from the instant rather than rebuilt from the wall clock, so the
        // repeated hour of a daylight-saving fold keeps its own start.
        const QTime time = local.time();
        const qint64 intoHour = (time.minute() * 60 + time.second()) * 1000 + time.msec();
        start = QDateTime::fromMSecsSinceEpoch(date.toMSecsSinceEpoch() - intoHour, QTimeZone::utc());
        break;
    }
    case CalendarUnit::day:
        // Midnight can be skipped by daylight saving; startOfDay finds the day's first moment.
        start = day.startOfDay(m_timeZone);
        break;
    case CalendarUnit::week: {
        const int back = (day.dayOfWeek() - int(m_firstWeekday) + 7) % 7;
        start = day.addDays(-back).startOfDay(m_timeZone);
        break;
    }
    case CalendarUnit::month:
        start = QDate(day.year(), day.month(), 1).startOfDay(m_timeZone);
        break;
    case CalendarUnit::year:
        start = QDate(day.year(), 1, 1).startOfDay(m_timeZone);
        break;
    }
    if (!start.isValid())
        return date;
    return start.toUTC();
}

std::optional<QDateTime> GregorianCalendar::adding(CalendarUnit unit, int count, const QDateTime &date) const
{
    if (!date.isValid())
        return std::nullopt;
    if (unit == CalendarUnit::hour)
        return QDateTime::fromMSecsSinceEpoch(
            date.toMSecsSinceEpoch() + count * msecsPerHour, QTimeZone::utc());
    const QDateTime local = date.toTimeZone(m_timeZone);
    QDate day = local.date();
    switch (unit) {
    case CalendarUnit::day:
        day = day.addDays(count);
        break;
    case CalendarUnit::week:
        day = day.addDays(qint64(count) * 7);
        break;
    case CalendarUnit::month:
        day = day.addMonths(count);
        break;
    case CalendarUnit::year:
        day = day.addYears(count);
        break;
    case CalendarUnit::hour:
        break;
    }
    if (!day.isValid())
        return std::nullopt;
    return instantOf(day, local.time());
}

std::optional<QDateTime> GregorianCalendar::instantOf(QDate date, QTime time) const
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The wall clock read as if it were UTC, then corrected by the offsets in force half a day
    // either side; a candidate whose own offset agrees is a real reading of the wall clock.
    const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
    const int before = offsetMSecsAt(m_timeZone, wall - msecsPerDay / 2);
    const int after = offsetMSecsAt(m_timeZone, wall + msecsPerDay / 2);
    const qint64 early = wall - before;
    const qint64 late = wall - after;
    qint64 chosen = early; // also the gap case: the offset before the gap moves it forward
    if (offsetMSecsAt(m_timeZone, early) != before && offsetMSecsAt(m_timeZone, late) == after)
        chosen = late;
    else if (offsetMSecsAt(m_timeZone, early) == before && offsetMSecsAt(m_timeZone, late) == after)
        chosen = std::min(early, late);
    return QDateTime::fromMSecsSinceEpoch(chosen, QTimeZone::utc());
}

} // namespace vorn
