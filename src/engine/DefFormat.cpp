/*
 * Turns numbers, aggregates, dates and ingredient amounts into display text for one locale and one
 * time zone. numberText picks the form from the field's display, then its unit, then the size of
 * the number. aggregateText writes starred averages and counts itself and passes other results to
 * valueText, which comes back to numberText for a numeric field. The date labels go through
 * LocaleTexts with the stored zone. The calendar is built from the locale and the zone in the
 * constructor, so the three have to be changed together.
 */
#include "engine/DefFormat.h"

#include "definitions/DefField.h"
#include "engine/WholeNumber.h"
#include "engine/ValueTexts.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>

namespace vorn {

namespace {

struct FractionGlyph
{
    double fraction;
    char16_t glyph;
};

// Tried in this order; the first fraction within 0.01 of the value gives the glyph.
constexpr std::array<FractionGlyph, 5> fractionGlyphs { {
    { 0.5, u'½' },
    { 1.0 / 3.0, u'⅓' },
    { 0.25, u'¼' },
    { 2.0 / 3.0, u'⅔' },
    { 0.75, u'¾' },
} };

bool mentionsYear(const DefField &field)
{
    const auto mentions = [](const QString &text) {
        const QString lower = text.toLower();
        return lower.contains(u"year") || lower.contains(u"vintage");
    };
    return mentions(field.key) || mentions(field.title);
}

// The finite test is needed because truncating an infinity gives the same infinity, which would
// pass as whole.
bool isWhole(double x)
{
    return std::isfinite(x) && std::trunc(x) == x;
}

// A field's currency can be a code or the key of another field in the row. "USD" is unchanged by
// upper-casing and passes; a key such as "currency_code" does not.
bool isCurrencyCode(const QString &text)
{
    return text.size() == 3 && text.toUpper() == text;
}

// Stands in for the measured field when rows are counted. Its key and empty title do not mention a
// year, so a count of 2024 is grouped like any other number.
const DefField &countField()
{
    static const DefField field = [] {
        DefField made;
        made.key = QStringLiteral("count");
        made.title = QString();
        made.type = DefFieldType::Number;
        made.integer = true;
        return made;
    }();
    return field;
}

} // namespace

DefFormat::DefFormat()
    : DefFormat(QStringLiteral("en_US"), QTimeZone::utc())
{
}

// The calendar reads the members timeZone and locale, so both must stay declared before it in the
// struct. An invalid zone becomes UTC here, before the calendar sees it.
DefFormat::DefFormat(QString localeName, QTimeZone zone)
    : locale(std::move(localeName))
    , timeZone(zone.isValid() ? std::move(zone) : QTimeZone::utc())
    , calendar(timeZone, LocaleTexts(locale).firstWeekday())
{
}

DefFormat DefFormat::current(QTimeZone timeZone)
{
    return DefFormat(QLocale().name(), std::move(timeZone));
}

QString DefFormat::numberText(
    const DefField *field, const std::optional<QString> &currencyOverride, double x) const
{
    const QString display = field && field->display ? *field->display : QString();
    const bool hasDisplay = field && field->display.has_value();
    const bool hasUnit = field && field->unit.has_value();

    // A year is written without grouping, 2019 and not "2,019". A unit or a display on the field
    // turns this off, and the limit of 10000 keeps the cast in range.
    if (field && !hasUnit && !hasDisplay && isWhole(x) && std::fabs(x) < 10000 && mentionsYear(*field))
        return QString::number(qint64(x));
    if (display == u"percent")
        return formatNumber(x) + u'%';
    // 3.6 rounds to four stars and 7 is capped at five before the cast to int. The negated
    // comparison also sends NaN to the empty text, as it does 0.4.
    if (display == u"stars") {
        const double rounded = std::round(x);
        if (!(rounded >= 1))
            return QString();
        return QString(int(std::min(rounded, 5.0)), QChar(u'★'));
    }
    if (display == u"year")
        return QString::number(wholeNumber(x));
    if (display == u"duration")
        return formatDuration(durationSeconds(field, x));
    // The display text comes from the field, so field cannot be null here. The row's currency wins
    // over the field's own code, and USD is used when neither is given.
    if (display == u"money") {
        QString code = QStringLiteral("USD");
        if (currencyOverride)
            code = *currencyOverride;
        else if (field->currency && isCurrencyCode(*field->currency))
            code = *field->currency;
        return texts().money(x, code);
    }
    if (hasUnit)
        return texts().groupedNumber(x, 0, 2) + u' ' + *field->unit;
    if (std::fabs(x) >= 1000)
        return texts().groupedNumber(x, 0, field && field->integer ? 0 : 2);
    if (field && field->integer)
        return QString::number(wholeNumber(x));
    return formatNumber(x);
}

// Stars are averaged to one decimal instead of whole glyphs: a mean of 3.6667 becomes 37 tenths
// and reads "3.7 ★".
std::optional<QString> DefFormat::aggregateText(
    const DefField *field, const std::optional<QString> &op, double x) const
{
    if (field && field->display == u"stars" && (op == u"mean" || op == u"median")) {
        // Written with a point whatever the locale: std::to_chars never consults one.
        const double tenths = std::round(x * 10) / 10;
        // The largest double has 309 whole digits; the buffer holds any of them.
        std::array<char, 400> buffer {};
        const auto written = std::to_chars(
            buffer.data(), buffer.data() + buffer.size(), tenths, std::chars_format::fixed, 1);
        // std::to_chars writes no terminating zero, so the length comes from the end pointer.
        return QString::fromLatin1(buffer.data(), written.ptr - buffer.data()) + u" ★";
    }
    if (op == u"count")
        return numberText(&countField(), std::nullopt, x);
    // An aggregate belongs to no single row, so the row values are empty and money falls back to
    // the field's own code or USD.
    return valueText(JSONValue(x), field, {});
}

QString DefFormat::monthLabel(const QDateTime &date) const
{
    return dateText(u"MMM", date);
}

QString DefFormat::dayLabel(const QDateTime &date) const
{
    return dateText(u"MMMd", date);
}

QString DefFormat::timeLabel(const QDateTime &date) const
{
    return texts().shortTimeText(date, timeZone);
}

QString DefFormat::dateText(QStringView skeleton, const QDateTime &date) const
{
    return texts().dateText(skeleton, date, timeZone);
}

// A field in "min" is scaled, so 1.5 gives 90 seconds; a value with another unit or none is taken
// as seconds already.
qint64 DefFormat::durationSeconds(const DefField *field, double x) const
{
    const double seconds = field && field->unit == u"min" ? x * 60 : x;
    return roundedWholeNumber(seconds);
}

QString DefFormat::relativeText(const QDateTime &date, const QDateTime &reference) const
{
    // Differences of two dates can exceed 64 bits of milliseconds; minutes as a double cannot.
    const double elapsed
        = (double(reference.toMSecsSinceEpoch()) - double(date.toMSecsSinceEpoch())) / 60000.0;
    const qint64 minutes = wholeNumber(elapsed);
    // A date after the reference gives negative minutes and ends here too.
    if (minutes < 1)
        return QStringLiteral("Just now");
    if (minutes < 60)
        return QString::number(minutes) + u" min ago";
    if (minutes < 1440) {
        const qint64 hours = minutes / 60;
        const qint64 rest = minutes % 60;
        if (rest == 0)
            return QString::number(hours) + u" h ago";
        return QString::number(hours) + u" h " + QString::number(rest) + u" min ago";
    }
    // Days are spans of 1440 minutes, not calendar days: 4000 minutes give "2 days ago". With one
    // day handled here, the last line needs no singular.
    if (minutes < 2880)
        return QStringLiteral("1 day ago");
    return QString::number(minutes / 1440) + u" days ago";
}

QString DefFormat::quantityText(double x) const
{
    // The glyph steps read the fraction above the floor, which for a negative amount is the
    // complement (-0.5 would give "-1½"); write the sign, then the magnitude.
    if (x < 0)
        return u'-' + quantityText(-x);
    const double whole = std::floor(x);
    const double fraction = x - whole;
    if (fraction <= 0.001)
        return formatNumber(x);
    for (const FractionGlyph &entry : fractionGlyphs) {
        // The tolerance lets a rounded 0.33 match one third, so 2.33 reads "2⅓". Neighbouring
        // fractions lie more than 0.08 apart, so at most one entry can match.
        if (std::fabs(entry.fraction - fraction) < 0.01) {
            if (whole == 0)
                return QString(QChar(entry.glyph));
            return formatNumber(whole) + QChar(entry.glyph);
        }
    }
    return formatNumber(x);
}

QString DefFormat::ingredientText(const JSONValue &value) const
{
    if (auto text = value.string())
        return *text;
    if (!value.isObject())
        return QString();
    QStringList parts;
    if (auto quantity = value[QStringLiteral("qty")].number())
        parts.append(quantityText(*quantity));
    if (auto unit = value[QStringLiteral("unit")].string())
        parts.append(*unit);
    if (auto item = value[QStringLiteral("item")].string())
        parts.append(*item);
    // An empty unit or item would otherwise leave a doubled or trailing space in the joined text.
    parts.removeAll(QString());
    return parts.join(u' ');
}

} // namespace vorn
