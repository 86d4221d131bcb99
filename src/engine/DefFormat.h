#pragma once

#include "engine/GregorianCalendar.h"
#include "engine/LocaleTexts.h"
#include "protocol/JSONValue.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace vorn {

struct DefField;

// The texts of stored values, and the time zone and calendar of every date bucket, period and
// date label of one drawing. Built once per drawing; tests pin the locale and the zone.
struct DefFormat
{
    using Unit = CalendarUnit;

    // The locale of every label (an ICU locale name such as "en_US").
    QString locale;
    QTimeZone timeZone = QTimeZone::utc();
    // Gregorian, in timeZone, starting its weeks on the locale's first weekday.
    GregorianCalendar calendar;

    DefFormat();
    DefFormat(QString locale, QTimeZone timeZone);
    // The user's current locale, in the given zone.
    static DefFormat current(QTimeZone timeZone);

    // The display text of a value of a field; row values supply a money field's currency.
    std::optional<QString> valueText(const std::optional<JSONValue> &value, const DefField *field,
        const JSONValue::Object &rowValues) const;
    QString numberText(const DefField *field, const std::optional<QString> &currencyOverride, double x) const;
    // The text of an aggregate value for the measured field and operation.
    std::optional<QString> aggregateText(
        const DefField *field, const std::optional<QString> &op, double x) const;

    QString monthLabel(const QDateTime &date) const; // "Mar"
    QString dayLabel(const QDateTime &date) const; // "Mar 5"
    QString timeLabel(const QDateTime &date) const; // "3:04 PM"
    // The date written by the locale's best pattern for an ICU skeleton, in timeZone.
    QString dateText(QStringView skeleton, const QDateTime &date) const;

    QDateTime startOfUnit(const QDateTime &date, Unit unit) const { return calendar.startOfUnit(date, unit); }
    qint64 durationSeconds(const DefField *field, double x) const;
    QString relativeText(const QDateTime &date, const QDateTime &reference) const;
    QString quantityText(double x) const;
    QString ingredientText(const JSONValue &value) const;

    LocaleTexts texts() const { return LocaleTexts(locale); }

    friend bool operator==(const DefFormat &, const DefFormat &) = default;
};

} // namespace vorn
