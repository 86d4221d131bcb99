#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace vorn {

// Locale-dependent texts of one locale (an ICU locale name such as "en_US"): dates by pattern
// skeleton, the short time, grouped numbers and money, always on the Gregorian calendar.
//
// The formatters are made once per thread for each locale and pattern, and reused. ICU carries
// its own, often older, time-zone table, so it never decides an offset: a date is shifted by
// the offset QTimeZone gives and then written as if in UTC.
class LocaleTexts
{
public:
    explicit LocaleTexts(QString locale)
        : m_locale(std::move(locale))
    {
    }

    // The date written by the locale's best pattern for an ICU skeleton ("MMM", "MMMd",
    // "yMMMd", "yMMMM").
    QString dateText(QStringView skeleton, const QDateTime &date, const QTimeZone &zone) const;
    // The locale's short time style ("3:04 PM" in English, United States).
    QString shortTimeText(const QDateTime &date, const QTimeZone &zone) const;
    // The number with the locale's grouping and decimal sign and between minFraction and
    // maxFraction fraction digits.
    QString groupedNumber(double value, int minFraction, int maxFraction) const;
    // The amount in the locale's currency style for a currency code; a code ICU cannot take
    // (not three letters) is written after the amount.
    QString money(double value, const QString &currencyCode) const;
    // The first day of the locale's week.
    Qt::DayOfWeek firstWeekday() const;

private:
    QString m_locale;
};

} // namespace vorn
