/*
 * Writes dates, times, numbers and amounts of money in one locale with ICU, and finds that
 * locale's first weekday. Each method looks for a ready result or formatter in the calling
 * thread's Formatters, under a key made of the locale and whatever else shapes the output, and
 * builds it on a miss. Date formatters are fixed to UTC and are handed instants already shifted to
 * wall-clock time, so one cached formatter serves every time zone. When ICU fails, dates come out
 * empty, numbers fall back to plainer text and the week starts on Sunday.
 */
#include "engine/LocaleTexts.h"

#include "engine/TextHash.h"

#include <algorithm>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unordered_map>

namespace vorn {

namespace {

// Both sides hold UTF-16, so the units are copied without conversion. The length is passed because
// ICU's buffer need not end in a zero.
QString fromICU(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The length is passed for the same reason as in fromICU: a view may be a slice with no zero after
// it.
icu::UnicodeString toICU(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

// Overrides the calendar a locale would bring along. A Thai locale, for example, would otherwise
// write the year 2024 as 2567.
icu::Locale gregorianLocale(const QString &name)
{
    icu::Locale locale(name.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}

// Formatters of this thread, by locale and pattern. ICU formatters are not meant to be
// shared between threads while in use; one set per thread needs no lock.
struct Formatters
{
    // A null entry marks a formatter that could not be built; writeDate turns it into empty text.
    std::unordered_map<QString, std::unique_ptr<icu::DateFormat>, TextHash> dates;
    std::unordered_map<QString, icu::number::LocalizedNumberFormatter, TextHash> numbers;
    std::unordered_map<QString, int, TextHash> firstWeekdays;
};

// The reference belongs to the calling thread and must not be handed to another.
Formatters &formatters()
{
    thread_local Formatters perThread;
    return perThread;
}

// The separator keeps the two parts distinct: without it, "a" with "bc" and "ab" with "c" would
// share an entry.
QString cacheKey(const QString &locale, QStringView pattern)
{
    return locale + u'\x1f' + pattern;
}

// Takes ownership of the raw pointer, and lets null through for a formatter ICU could not create.
// adoptTimeZone takes ownership too, so it gets a clone and not ICU's shared GMT object.
std::unique_ptr<icu::DateFormat> inUTC(icu::DateFormat *format)
{
    std::unique_ptr<icu::DateFormat> owned(format);
    if (owned)
        owned->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    return owned;
}

// The instant shifted by the zone's offset, as ICU milliseconds to be written in UTC.
UDate wallClockMSecs(const QDateTime &date, const QTimeZone &zone)
{
    // With an offset of two hours, 12:00 UTC gains 7,200,000 ms and is written as 14:00. The
    // offset is the one in force at that date, so daylight saving is included. The result is no
    // true instant and suits only a formatter set to UTC.
    const qint64 msecs = date.toMSecsSinceEpoch();
    return UDate(msecs + qint64(zone.offsetFromUtc(date)) * 1000);
}

QString writeDate(const icu::DateFormat *format, const QDateTime &date, const QTimeZone &zone)
{
    if (!format || !date.isValid())
        return {};
    icu::UnicodeString out;
    format->format(wallClockMSecs(date, zone), out);
    return fromICU(out);
}

QString writeNumber(const icu::number::LocalizedNumberFormatter &formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU calls do nothing once status holds a failure, so one check after both steps covers them.
    icu::UnicodeString out = formatter.formatDouble(value, status).toString(status);
    if (U_FAILURE(status))
        return QString::number(value);
    return fromICU(out);
}

} // namespace

// The skeleton names the wanted fields, and ICU picks their order and punctuation for the locale:
// "yMMMM" becomes "May 2024" in English.
QString LocaleTexts::dateText(QStringView skeleton, const QDateTime &date, const QTimeZone &zone) const
{
    auto &dates = formatters().dates;
    const QString key = cacheKey(m_locale, skeleton);
    auto it = dates.find(key);
    if (it == dates.end()) {
        const icu::Locale locale = gregorianLocale(m_locale);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        std::unique_ptr<icu::DateFormat> format;
        if (U_SUCCESS(status)) {
            const icu::UnicodeString pattern = generator->getBestPattern(toICU(skeleton), status);
            if (U_SUCCESS(status)) {
                auto *simple = new icu::SimpleDateFormat(pattern, locale, status);
                // Ownership is taken before status is checked, so a formatter that failed while
                // being built is still freed by the reset.
                format = inUTC(simple);
                if (U_FAILURE(status))
                    format.reset();
            }
        }
        // A failed build is stored as well, as null, so it is not attempted again on each call.
        it = dates.emplace(key, std::move(format)).first;
    }
    return writeDate(it->second.get(), date, zone);
}

QString LocaleTexts::shortTimeText(const QDateTime &date, const QTimeZone &zone) const
{
    auto &dates = formatters().dates;
    // The leading separator keeps this entry apart from the skeletons that dateText stores in the
    // same map.
    const QString key = cacheKey(m_locale, u"\x1fshort-time");
    auto it = dates.find(key);
    if (it == dates.end()) {
        auto format
            = inUTC(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, gregorianLocale(m_locale)));
        it = dates.emplace(key, std::move(format)).first;
    }
    return writeDate(it->second.get(), date, zone);
}

QString LocaleTexts::groupedNumber(double value, int minFraction, int maxFraction) const
{
    auto &numbers = formatters().numbers;
    // The formatter has its precision built in, so both limits must be part of the key.
    const QString key = cacheKey(m_locale, QStringLiteral("number %1 %2").arg(minFraction).arg(maxFraction));
    auto it = numbers.find(key);
    if (it == numbers.end()) {
        auto formatter = icu::number::NumberFormatter::withLocale(gregorianLocale(m_locale))
                             .precision(icu::number::Precision::minMaxFraction(minFraction, maxFraction))
                             .grouping(UNUM_GROUPING_AUTO)
                             .roundingMode(UNUM_ROUND_HALFEVEN);
        it = numbers.emplace(key, std::move(formatter)).first;
    }
    return writeNumber(it->second, value);
}

QString LocaleTexts::money(double value, const QString &currencyCode) const
{
    auto &numbers = formatters().numbers;
    // The "money " prefix separates these entries from those of groupedNumber, which share the
    // map.
    const QString key = cacheKey(m_locale, QString(QStringLiteral("money ") + currencyCode));
    auto it = numbers.find(key);
    if (it == numbers.end()) {
        // ICU quietly cuts longer texts to three letters; only a real code goes to it.
        const bool isCode = currencyCode.size() == 3
            && std::all_of(currencyCode.begin(), currencyCode.end(),
                [](QChar c) { return c.isLetter() && c.unicode() < 128; });
        if (!isCode) {
            // groupedNumber may insert into the same map and so invalidate the iterator, which is
            // why this path returns without using it again. An amount of 5 in "points" reads "5.00
            // points" in English.
            const QString amount = groupedNumber(value, 2, 2);
            return currencyCode.isEmpty() ? amount : amount + u' ' + currencyCode;
        }
        UErrorCode status = U_ZERO_ERROR;
        icu::CurrencyUnit unit(reinterpret_cast<const char16_t *>(currencyCode.utf16()), status);
        if (U_FAILURE(status))
            return groupedNumber(value, 2, 2) + u' ' + currencyCode;
        // No precision is set, so the currency decides the decimals: two for USD, none for JPY.
        auto formatter = icu::number::NumberFormatter::withLocale(gregorianLocale(m_locale)).unit(unit);
        it = numbers.emplace(key, std::move(formatter)).first;
    }
    return writeNumber(it->second, value);
}

Qt::DayOfWeek LocaleTexts::firstWeekday() const
{
    auto &weekdays = formatters().firstWeekdays;
    auto it = weekdays.find(m_locale);
    if (it == weekdays.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> calendar(
            icu::Calendar::createInstance(gregorianLocale(m_locale), status));
        // Sunday stands in when ICU cannot answer, and is then cached like a real answer.
        int first = UCAL_SUNDAY;
        if (U_SUCCESS(status) && calendar) {
            first = calendar->getFirstDayOfWeek(status);
            if (U_FAILURE(status))
                first = UCAL_SUNDAY;
        }
        // The cache keeps ICU's number, which is translated on the way out: a Monday start is
        // stored as 2 and returned as 1. Sunday needs its own branch, since 1 less 1 is no Qt
        // weekday.
        it = weekdays.emplace(m_locale, first).first;
    }
    // ICU counts Sunday as 1 through Saturday as 7; Qt counts Monday as 1 through Sunday as 7.
    return it->second == UCAL_SUNDAY ? Qt::Sunday : Qt::DayOfWeek(it->second - 1);
}

} // namespace vorn
