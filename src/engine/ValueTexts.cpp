#include "engine/ValueTexts.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace vorn {

namespace {

// QDate has no year 0: its year -1 is the year before 1, which ISO and gregorian arithmetic call 0.
int qtYear(std::int64_t isoYear)
{
    return int(isoYear <= 0 ? isoYear - 1 : isoYear);
}

int capturedInt(const QRegularExpressionMatch &match, int group)
{
    return match.capturedView(group).toInt();
}

// Day texts carry excess months and days like calendar arithmetic does; beyond these bounds the
// dates leave what QDate and QDateTime can hold, so such texts give no day.
constexpr std::int64_t maxDayYear = 1'000'000;
constexpr std::int64_t maxDayMonths = 12 * maxDayYear;
constexpr std::int64_t maxDayDays = 366 * maxDayYear;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Decimal digits rounded up by one unit in the last place, carrying leftwards.
void incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The shortest decimal form of x rounded to at most two fraction digits, ties to even, as
// (negative, integer digits, fraction digits without trailing zeros).
struct RoundedDecimal
{
    bool negative;
    std::string whole;
    std::string fraction;
};

RoundedDecimal roundToHundredths(double x)
{
    // 309 integer digits or 324 fraction digits at most, plus sign and point.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
    RoundedDecimal out { false, {}, {} };
    if (!text.empty() && text.front() == '-') {
        out.negative = true;
        text.erase(text.begin());
    }
    const std::size_t point = text.find('.');
    out.whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (fraction.size() > 2) {
        const std::string rest = fraction.substr(2);
        fraction.resize(2);
        bool up = rest.front() > '5';
        if (rest.front() == '5') {
            const bool exactlyHalf = rest.find_first_not_of('0', 1) == std::string::npos;
            up = !exactlyHalf || (fraction.back() - '0') % 2 == 1;
        }
        if (up) {
            std::string digits = out.whole + fraction;
            incrementDigits(digits);
            out.whole = digits.substr(0, digits.size() - 2);
            fraction = digits.substr(digits.size() - 2);
        }
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    out.fraction = fraction;
    if (out.fraction.empty() && out.whole.find_first_not_of('0') == std::string::npos)
        out.negative = false; // no "-0"
    return out;
}

QString localDigits(const std::string &digits, const QLocale &locale)
{
    const QString zero = locale.zeroDigit();
    if (zero == u"0")
        return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    const char32_t zeroCode = zero.toUcs4().value(0, U'0');
    QString out;
    for (const char digit : digits) {
        const char32_t code = zeroCode + char32_t(digit - '0');
        out += QString::fromUcs4(&code, 1);
    }
    return out;
}

// The one lock of the process-wide date reader and writer, taken by each of them.
std::mutex &isoFormatterLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

std::optional<QDateTime> parseISODate(const QString &text)
{
    std::lock_guard locker(isoFormatterLock());
    // Qt's own ISO reader also takes bare days and times without a zone, so the form is checked
    // here and the fields are built by hand.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]+))?"
                       "(?:Z|([+-])([0-9]{2}):([0-9]{2}))")));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const QDate date(qtYear(capturedInt(match, 1)), capturedInt(match, 2), capturedInt(match, 3));
    // Fractions finer than milliseconds are cut off.
    const int milliseconds = match.capturedView(7).left(3).toString().leftJustified(3, u'0').toInt();
    const QTime time(capturedInt(match, 4), capturedInt(match, 5), capturedInt(match, 6), milliseconds);
    const int offsetHours = capturedInt(match, 9), offsetMinutes = capturedInt(match, 10);
    if (!date.isValid() || !time.isValid() || offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    const int offset = (match.capturedView(8) == u"-" ? -1 : 1) * (offsetHours * 3600 + offsetMinutes * 60);
    return QDateTime(date, time, Qt::UTC).addSecs(-offset);
}

QString formatISODate(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    std::lock_guard locker(isoFormatterLock());
    // Qt's ISO form leaves the milliseconds out and writes UTC with "Z".
    return moment.toUTC().toString(Qt::ISODate);
}

std::optional<QDateTime> parseDay(const QString &text)
{
    static const QRegularExpression wholeNumber(
        QRegularExpression::anchoredPattern(QStringLiteral("\\+?[0-9]+")));
    std::vector<std::int64_t> numbers;
    for (const QString &piece : text.split(u'-', Qt::SkipEmptyParts)) {
        if (!wholeNumber.match(piece).hasMatch())
            continue;
        bool ok = false;
        const qlonglong number = piece.toLongLong(&ok); // fails beyond the 64-bit range
        if (ok)
            numbers.push_back(number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    const std::int64_t year = numbers[0], month = numbers[1], day = numbers[2];
    if (std::abs(year) > maxDayYear || std::abs(month) > maxDayMonths || std::abs(day) > maxDayDays)
        return std::nullopt;

    const std::int64_t months = year * 12 + (month - 1);
    const std::int64_t carriedYear = floorDiv(months, 12);
    const int carriedMonth = int(months - carriedYear * 12) + 1;
    const QDate date = QDate(qtYear(carriedYear), carriedMonth, 1).addDays(day - 1);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(12, 0), Qt::UTC);
}

QString formatNumber(double x)
{
    const QLocale locale;
    if (!std::isfinite(x))
        return locale.toString(x);
    // Display numbers round their shortest decimal form with ties to even, as locale number
    // formatters do by default; QLocale::toString would round 0.125 up to 0.13.
    const RoundedDecimal rounded = roundToHundredths(x);
    QString out = rounded.negative ? locale.negativeSign() : QString();
    out += localDigits(rounded.whole, locale);
    if (!rounded.fraction.empty())
        out += locale.decimalPoint() + localDigits(rounded.fraction, locale);
    return out;
}

QString formatDuration(std::int64_t seconds)
{
    if (seconds < 60)
        return QString::number(seconds) + QStringLiteral(" s");
    if (seconds < 3600)
        return QString::number(seconds / 60) + QStringLiteral(" min");
    const std::int64_t minutes = (seconds / 60) % 60;
    const QString hours = QString::number(seconds / 3600) + QStringLiteral(" h");
    return minutes == 0 ? hours : hours + u' ' + QString::number(minutes) + QStringLiteral(" min");
}

} // namespace vorn
