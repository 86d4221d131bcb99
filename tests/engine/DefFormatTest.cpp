/*
 * Pins the exact texts and numbers DefFormat gives for field values, aggregates, labels,
 * durations, ages and ingredient quantities. The larger tests run a local table of cases through
 * one method and compare whole strings, so spacing, rounding and special characters count too.
 * Those tables that name fields hold pointers to local variables, which must therefore stay alive
 * until the loop over the table ends. Where a result may be absent, the tests tell an empty
 * optional from a text. The formatter usually comes from usFormat(), but the star and label tests
 * also build ones for other locales.
 */
#include "engine/DefFormat.h"

#include "EngineTestSupport.h"
#include "definitions/DefField.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Takes the field by value, so the change lands on a copy: deriving one field from another leaves
// the first as it was.
DefField with(DefField f, const std::function<void(DefField &)> &change)
{
    change(f);
    return f;
}

// The option's title is not just its value with a capital letter. A result of "Open now" thus
// proves that the title was looked up, since the fallback for unknown values would give "Open".
DefField choiceField()
{
    DefField f = field("status", DefFieldType::Choice);
    DefOption open;
    open.value = QStringLiteral("open");
    open.title = QStringLiteral("Open now");
    f.options = std::vector<DefOption> { open };
    return f;
}

} // namespace

// Each field is set up to trigger one rule, and some carry a second trait that must win or lose.
// The key "year" alone would ask for plain digits, but its unit wins and 2019 becomes "2,019 yr";
// the key "built" gets plain digits through its title.
TEST(DefFormatNumberText, RulesApplyInOrder)
{
    const DefFormat format = usFormat();
    const DefField vintage = field("vintage");
    const DefField titledYear
        = with(field("built"), [](DefField &f) { f.title = QStringLiteral("Year Built"); });
    const DefField yearWithUnit = with(field("year"), [](DefField &f) { f.unit = QStringLiteral("yr"); });
    const DefField percent = with(field("share"), [](DefField &f) { f.display = QStringLiteral("percent"); });
    const DefField stars = with(field("rating"), [](DefField &f) { f.display = QStringLiteral("stars"); });
    const DefField year = with(field("made"), [](DefField &f) { f.display = QStringLiteral("year"); });
    const DefField minutes = with(field("cook"), [](DefField &f) {
        f.display = QStringLiteral("duration");
        f.unit = QStringLiteral("min");
    });
    const DefField lowerCode = with(field("price"), [](DefField &f) {
        f.display = QStringLiteral("money");
        f.currency = QStringLiteral("eur");
    });
    const DefField upperCode = with(lowerCode, [](DefField &f) { f.currency = QStringLiteral("EUR"); });
    const DefField km = with(field("distance"), [](DefField &f) { f.unit = QStringLiteral("km"); });
    const DefField whole = with(field("visits"), [](DefField &f) { f.integer = true; });
    // Far outside the range of a 64-bit integer, where a bare cast from double is undefined in
    // C++. The year row therefore expects the largest qint64, and the stars row an empty text.
    const double huge = 1e300;

    struct Case
    {
        // Null stands for a value without a field, which gets plain number formatting.
        const DefField *field;
        // When set, it beats the currency held by the field: GBP turns the EUR field's amount into
        // pounds.
        std::optional<QString> currency;
        double x;
        QString expected;
    };
    // Rounding differs by rule. Stars round to the nearest whole and stop at five: 0.4 gives none,
    // 2.5 gives three, 9 gives five. Years drop the fraction towards zero, so -2024.9 gives -2024.
    // An integer field drops it for 12.7 but rounds the grouped 12500.7 to 12,501. Other numbers
    // keep at most two decimals here, as 3.14159 km shows.
    const Case cases[] = {
        // Years and vintages: plain digits below 10000, whole numbers only.
        { &vintage, {}, 2019, QStringLiteral("2019") },
        { &vintage, {}, 12000, QStringLiteral("12,000") },
        { &titledYear, {}, 1999, QStringLiteral("1999") },
        { &titledYear, {}, 1999.5, QStringLiteral("1,999.5") },
        { &yearWithUnit, {}, 2019, QStringLiteral("2,019 yr") },
        // Percent is not multiplied by 100.
        { &percent, {}, 12.5, QStringLiteral("12.5%") },
        { &stars, {}, 0.4, QString() },
        { &stars, {}, 2.5, QStringLiteral("★★★") },
        { &stars, {}, 9, QStringLiteral("★★★★★") },
        { &stars, {}, std::nan(""), QString() },
        { &stars, {}, -huge, QString() },
        { &year, {}, 2024.9, QStringLiteral("2024") },
        { &year, {}, -2024.9, QStringLiteral("-2024") },
        { &year, {}, huge, QStringLiteral("9223372036854775807") },
        { &minutes, {}, 90, QStringLiteral("1 h 30 min") },
        // Money: the override, else a three-letter upper-case code, else dollars.
        { &lowerCode, {}, 1234.5, QStringLiteral("$1,234.50") },
        { &upperCode, {}, 1234.5, QStringLiteral("€1,234.50") },
        { &upperCode, QStringLiteral("GBP"), 1234.5, QStringLiteral("£1,234.50") },
        { &km, {}, 1250.5, QStringLiteral("1,250.5 km") },
        { &km, {}, 3.14159, QStringLiteral("3.14 km") },
        // Grouping starts at 1000.
        { nullptr, {}, 999, QStringLiteral("999") },
        { nullptr, {}, 1000, QStringLiteral("1,000") },
        { nullptr, {}, -12500.25, QStringLiteral("-12,500.25") },
        { &whole, {}, 12500.7, QStringLiteral("12,501") },
        { &whole, {}, 12.7, QStringLiteral("12") },
        { &whole, {}, -12.7, QStringLiteral("-12") },
        { nullptr, {}, 2.5, QStringLiteral("2.5") },
    };
    for (const Case &c : cases) {
        // All rows share this one assertion, so the key and number in the message are what
        // identify a failing row.
        EXPECT_EQ(format.numberText(c.field, c.currency, c.x), c.expected)
            << (c.field ? c.field->key.toStdString() : "no field") << " " << c.x;
    }
}

TEST(DefFormatValueText, NothingToShowForMissingNullAndEmptyValues)
{
    const DefFormat format = usFormat();
    // Walks the numeric values of the enumeration, so it covers the types from Text to Image in
    // declaration order. A type placed outside that span would not be reached.
    for (int type = int(DefFieldType::Text); type <= int(DefFieldType::Image); ++type) {
        const DefField f = field("f", DefFieldType(type));
        // The check is for an absent result: an optional that holds an empty string would fail it.
        EXPECT_FALSE(format.valueText(std::nullopt, &f, {})) << type;
        EXPECT_FALSE(format.valueText(JSONValue(), &f, {})) << type;
        EXPECT_FALSE(format.valueText(text(""), &f, {})) << type;
    }
    EXPECT_FALSE(format.valueText(text(""), nullptr, {}));
}

// Separates two outcomes for unsuitable input. A string that can't be read as the field's type
// comes back unchanged ("soon" for a date), while a JSON value of the wrong kind gives no text at
// all (the number 20250305 for the same date).
TEST(DefFormatValueText, ByFieldType)
{
    const DefFormat format = usFormat();
    const DefField number = field("n");
    const DefField flag = field("b", DefFieldType::Boolean);
    const DefField choice = choiceField();
    const DefField day = field("d", DefFieldType::Date);
    const DefField moment = field("dt", DefFieldType::Datetime);
    const DefField time = field("t", DefFieldType::Time);
    const DefField minutes
        = with(field("m", DefFieldType::Duration), [](DefField &f) { f.unit = QStringLiteral("min"); });
    const DefField seconds
        = with(field("s", DefFieldType::Duration), [](DefField &f) { f.unit = QStringLiteral("s"); });
    const DefField list = field("l", DefFieldType::List);
    const DefField checklist = field("c", DefFieldType::Checklist);
    const DefField ingredients = field("i", DefFieldType::Ingredients);
    const DefField location = field("loc", DefFieldType::Location);
    const DefField plain = field("x", DefFieldType::Text);
    const DefField url = field("u", DefFieldType::Url);

    struct Case
    {
        const DefField *field;
        // Parsed before use, so a JSON string needs its own inner quotes: "true" is a boolean and
        // "\"true\"" a text, and the flag field accepts just the first.
        const char *value; // JSON
        std::optional<QString> expected;
    };
    // Times use the first two parts that parse as numbers: "x:7:5" gives 7:05. An hour too big for
    // 64 bits doesn't parse, which leaves one number and returns the text as is. The largest
    // 64-bit hour does parse; it is 7 modulo 12 and not below 12, hence 7:30 PM. Seconds of 1e300
    // are clamped to 9223372036854775807, which is 2562047788015215 hours and 1807 seconds, shown
    // as 30 min. Lists, checklists and ingredients skip entries they can't use, and give nothing
    // when none is left.
    const Case cases[] = {
        { nullptr, "true", QStringLiteral("Yes") },
        { nullptr, "1500", QStringLiteral("1,500") },
        { nullptr, "\"as is\"", QStringLiteral("as is") },
        { nullptr, "[\"a\"]", std::nullopt },
        { &number, "\"n/a\"", QStringLiteral("n/a") },
        { &number, "true", std::nullopt },
        { &flag, "false", QStringLiteral("No") },
        { &flag, "\"true\"", std::nullopt },
        { &choice, "\"open\"", QStringLiteral("Open now") },
        { &choice, "\"in_progress\"", QStringLiteral("In_progress") },
        { &choice, "\"éclair\"", QStringLiteral("Éclair") },
        { &choice, "3", std::nullopt },
        { &day, "\"2025-03-05\"", QStringLiteral("Mar 5, 2025") },
        { &day, "\"soon\"", QStringLiteral("soon") },
        { &day, "20250305", std::nullopt },
        // In the board's zone (New York); the locale's short time carries a narrow space.
        { &moment, "\"2025-03-05T20:04:00Z\"", QStringLiteral("Mar 5, 2025 · 3:04\u202FPM") },
        { &moment, "\"2025-12-31T23:30:00-05:00\"", QStringLiteral("Dec 31, 2025 · 11:30\u202FPM") },
        { &moment, "\"yesterday\"", QStringLiteral("yesterday") },
        { &time, "\"14:30:00\"", QStringLiteral("2:30 PM") },
        { &time, "\"0:05\"", QStringLiteral("12:05 AM") },
        { &time, "\"12:00\"", QStringLiteral("12:00 PM") },
        { &time, "\"00:00\"", QStringLiteral("12:00 AM") },
        { &time, "\"x:7:5\"", QStringLiteral("7:05 AM") },
        { &time, "\"7\"", QStringLiteral("7") },
        { &time, "\"99999999999999999999:30\"", QStringLiteral("99999999999999999999:30") },
        { &time, "\"9223372036854775807:30\"", QStringLiteral("7:30 PM") },
        { &minutes, "90", QStringLiteral("1 h 30 min") },
        { &seconds, "90", QStringLiteral("1 min") },
        { &seconds, "1e300", QStringLiteral("2562047788015215 h 30 min") },
        { &list, "[\"a\", 1, \"b\"]", QStringLiteral("a, b") },
        { &list, "[1, 2]", std::nullopt },
        { &checklist, "[\"a\", {\"item\": \"b\", \"done\": true}, 3]", QStringLiteral("1 of 2") },
        { &checklist, "[{\"done\": true}]", std::nullopt },
        { &ingredients, "[\"flour\"]", QStringLiteral("1 ingredient") },
        { &ingredients, "[\"flour\", {\"item\": \"egg\"}, {\"qty\": 1}]", QStringLiteral("2 ingredients") },
        { &location, "{\"name\": \"\", \"lat\": 1.5, \"lon\": 2}", QStringLiteral("1.5, 2") },
        { &location, "{\"name\": \"Oslo\", \"lat\": 1.5, \"lon\": 2}", QStringLiteral("Oslo") },
        { &location, "{\"lat\": 1.5}", std::nullopt },
        { &location, "\"Oslo\"", std::nullopt },
        { &plain, "3.5", QStringLiteral("3.5") },
        { &plain, "true", std::nullopt },
        { &url, "\"https://x.example\"", QStringLiteral("https://x.example") },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(format.valueText(parsed(c.value), c.field, {}), c.expected)
            << (c.field ? c.field->key.toStdString() : "no field") << " " << c.value;
    }
}

// Here the field's currency is the key of another column in the row, not a code. The row's value
// under that key becomes the override.
TEST(DefFormatValueText, MoneyTakesItsCurrencyFromTheRow)
{
    const DefFormat format = usFormat();
    DefField price = field("price");
    price.display = QStringLiteral("money");
    price.currency = QStringLiteral("price_currency");
    const JSONValue amount(12.0);

    EXPECT_EQ(format.valueText(amount, &price, { { QStringLiteral("price_currency"), text("GBP") } }),
        QStringLiteral("£12.00"));
    // A currency that isn't text can't serve as override. The field's own "price_currency" is no
    // three-letter code either, so the amount ends up in dollars, just as with the empty row
    // below.
    EXPECT_EQ(format.valueText(amount, &price, { { QStringLiteral("price_currency"), JSONValue(3.0) } }),
        QStringLiteral("$12.00"));
    EXPECT_EQ(format.valueText(amount, &price, {}), QStringLiteral("$12.00"));
    // An override is used as it comes, also one that is not a currency code.
    EXPECT_EQ(format.valueText(amount, &price, { { QStringLiteral("price_currency"), text("points") } }),
        QStringLiteral("12.00 points"));
}

// The operation decides whether the field's star display applies: mean and median give a number
// with one star, sum gives a row of stars, and count gives a plain number, because it counts rows
// and not stars.
TEST(DefFormatAggregateText, StarsCountsAndPlainValues)
{
    DefField stars = field("rating");
    stars.display = QStringLiteral("stars");
    const auto op = [](const char *name) { return std::optional<QString>(QString::fromUtf8(name)); };

    // Whatever the locale, a mean of stars is written with a point.
    for (const char *locale : { "en_US", "de_DE", "fr_FR" }) {
        const DefFormat format(QString::fromUtf8(locale), QTimeZone::utc());
        // 4.25 is exact in binary and so a true tie. The expected 4.3 rounds it away from zero,
        // where rounding half to even would give 4.2. German and French number formatting would
        // also put a comma here.
        EXPECT_EQ(format.aggregateText(&stars, op("mean"), 4.25), QStringLiteral("4.3 ★")) << locale;
        // The decimal stays even when it is zero.
        EXPECT_EQ(format.aggregateText(&stars, op("median"), 4.0), QStringLiteral("4.0 ★")) << locale;
    }
    const DefFormat format = usFormat();
    // Drawn as stars, so 4.25 rounds to four of them.
    EXPECT_EQ(format.aggregateText(&stars, op("sum"), 4.25), QStringLiteral("★★★★"));
    EXPECT_EQ(format.aggregateText(&stars, op("count"), 1200), QStringLiteral("1,200"));
    EXPECT_EQ(format.aggregateText(&stars, op("count"), 7), QStringLiteral("7"));
    EXPECT_EQ(format.aggregateText(nullptr, op("count"), 12500), QStringLiteral("12,500"));
    EXPECT_EQ(format.aggregateText(nullptr, std::nullopt, 2.5), QStringLiteral("2.5"));
    // Written in full, without an exponent: a minus sign, 301 digits, ".0", a space and the star
    // make 1 + 301 + 2 + 2 = 306 characters.
    EXPECT_EQ(format.aggregateText(&stars, op("mean"), -1e300)->size(), 306);
}

// One instant is formatted by two formatters, so that a label which ignored the zone or the locale
// would show up as a wrong month, day or hour.
TEST(DefFormatLabels, WrittenInTheBoardZoneAndLocale)
{
    const DefFormat newYork = usFormat();
    // 01:30 UTC on 1 April is still 31 March in New York.
    const QDateTime date = utc("2025-04-01T01:30:00Z");
    EXPECT_EQ(newYork.monthLabel(date), QStringLiteral("Mar"));
    EXPECT_EQ(newYork.dayLabel(date), QStringLiteral("Mar 31"));
    EXPECT_EQ(newYork.timeLabel(date), QStringLiteral("9:30\u202FPM"));

    // Berlin is two hours ahead of UTC on this date, so the same instant reads 03:30 on 1 April,
    // and the month label differs from New York's.
    const DefFormat berlin(QStringLiteral("de_DE"), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(berlin.monthLabel(date), QStringLiteral("Apr"));
    EXPECT_EQ(berlin.dayLabel(date), QStringLiteral("1. Apr."));
    EXPECT_EQ(berlin.timeLabel(date), QStringLiteral("03:30"));
    // The letters name the wanted parts and the locale sets their order: the year comes first in
    // the argument but last in the text.
    EXPECT_EQ(berlin.dateText(u"yMMMM", date), QStringLiteral("April 2025"));
}

TEST(DefFormatDurations, MinutesAndClamping)
{
    const DefFormat format = usFormat();
    DefField minutes = field("m", DefFieldType::Duration);
    minutes.unit = QStringLiteral("min");
    DefField hours = field("h", DefFieldType::Duration);
    hours.unit = QStringLiteral("h");

    // The unit "min" multiplies by 60 before rounding, so 1.5 becomes 90.
    EXPECT_EQ(format.durationSeconds(&minutes, 1.5), 90);
    // The unit "h" does not scale: 1.5 is rounded as it stands, to 2.
    EXPECT_EQ(format.durationSeconds(&hours, 1.5), 2);
    // Halves round away from zero on both sides, 2.5 to 3 and -2.5 to -3.
    EXPECT_EQ(format.durationSeconds(nullptr, 2.5), 3);
    EXPECT_EQ(format.durationSeconds(nullptr, -2.5), -3);
    // Not-a-number has no integer value and converting it is undefined in C++, so it needs a fixed
    // result of its own.
    EXPECT_EQ(format.durationSeconds(nullptr, std::nan("")), 0);
    // Values beyond the range stop at its ends instead of wrapping round.
    EXPECT_EQ(format.durationSeconds(&minutes, 1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(format.durationSeconds(nullptr, -std::numeric_limits<double>::infinity()),
        std::numeric_limits<qint64>::min());
}

TEST(DefFormatRelativeText, MinutesHoursAndDays)
{
    const DefFormat format = usFormat();
    const QDateTime now = utc("2025-03-05T12:00:00Z");
    struct Case
    {
        // Negative means a time after now, which reads "Just now" like an age under a minute.
        qint64 secondsAgo;
        const char *expected;
    };
    // Ages round down at each step: 59 min 59 s is still 59 min, and 2879 minutes is one day
    // because two days begin at 2880. Zero minutes are left out after a full hour, and from 1440
    // minutes on only days are shown.
    const Case cases[] = {
        { -3600, "Just now" },
        { 59, "Just now" },
        { 60, "1 min ago" },
        { 59 * 60 + 59, "59 min ago" },
        { 3600, "1 h ago" },
        { 2 * 3600 + 5 * 60, "2 h 5 min ago" },
        { 1439 * 60, "23 h 59 min ago" },
        { 1440 * 60, "1 day ago" },
        { 2879 * 60, "1 day ago" },
        { 2880 * 60, "2 days ago" },
        { 3 * 86400 + 5, "3 days ago" },
    };
    // The current time is passed in, so the results do not depend on when the test runs.
    for (const Case &c : cases)
        EXPECT_EQ(format.relativeText(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.expected))
            << c.secondsAgo;
}

TEST(DefFormatQuantities, GlyphsAndIngredientLines)
{
    const DefFormat format = usFormat();
    struct Case
    {
        double x;
        const char *expected;
    };
    // The fraction only has to be close to a glyph's value: 2.3334 gives ⅓, and 1.499 is 0.001
    // away from 1½ and still matches. 2.4 is near none and stays decimal. The sign must come off
    // first, since flooring -1.25 would give -2 and a fraction of ¾.
    const Case cases[] = {
        { 0.5, "½" },
        { 2.3334, "2⅓" },
        { 2.0005, "2" },
        { 2.4, "2.4" },
        { 1.25, "1¼" },
        { 0.6667, "⅔" },
        { 3.75, "3¾" },
        { 1.499, "1½" },
        { 7, "7" },
        // Negative amounts: the sign, then the amount's own text.
        { -0.5, "-½" },
        { -1.25, "-1¼" },
        { -2.4, "-2.4" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(format.quantityText(c.x), QString::fromUtf8(c.expected)) << c.x;

    EXPECT_EQ(format.ingredientText(parsed("{\"qty\": 1.5, \"unit\": \"cup\", \"item\": \"flour\"}")),
        QStringLiteral("1½ cup flour"));
    // Parts that are missing leave no extra space behind.
    EXPECT_EQ(format.ingredientText(parsed("{\"qty\": 2, \"item\": \"eggs\"}")), QStringLiteral("2 eggs"));
    EXPECT_EQ(format.ingredientText(parsed("{\"unit\": \"\"}")), QString());
    // An amount given as text is not read as a number; it is dropped and the item stands alone.
    EXPECT_EQ(format.ingredientText(parsed("{\"qty\": \"2\", \"item\": \"eggs\"}")), QStringLiteral("eggs"));
    EXPECT_EQ(format.ingredientText(text("a pinch of salt")), QStringLiteral("a pinch of salt"));
    // Anything but an object or a string gives an empty text.
    EXPECT_EQ(format.ingredientText(JSONValue(3.0)), QString());
}
