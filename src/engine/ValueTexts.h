#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace vorn {

// The readers and writers of date, day, number and duration texts of the board data engine.
// The date reader and writer share one process-wide lock, which each takes itself.

// The moment of an RFC 3339 date-time: "2024-03-07T10:00:00Z", with an optional fraction of a
// second ("10:00:00.250Z") and "Z" or a signed offset with a colon ("+01:00"). A bare day, a time
// without a zone and an impossible date or time give none.
std::optional<QDateTime> parseISODate(const QString &text);

// The moment in UTC with whole seconds and "Z" ("2024-03-07T10:00:00Z"); empty for an invalid
// moment.
QString formatISODate(const QDateTime &moment);

// 12:00 UTC on the day of a text holding exactly three whole numbers between dashes (year, month,
// day: "2024-03-07", "2024-3-7"); pieces that are not numbers are skipped. Months and days
// beyond their ranges carry into the next unit (2024-02-30 is 1 March). None otherwise.
std::optional<QDateTime> parseDay(const QString &text);

// The number in the current locale, without grouping and with at most two fraction digits,
// rounded to nearest with ties to even on its shortest decimal form (0.125 gives "0.12").
QString formatNumber(double x);

// Whole seconds as "59 s", "1 min", "1 h" or "2 h 1 min"; leftover seconds are never shown.
QString formatDuration(std::int64_t seconds);

} // namespace vorn
