#pragma once

#include "JSONTestSupport.h"
#include "definitions/DefField.h"
#include "engine/DefFormat.h"
#include "protocol/JSONValue.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <ostream>

namespace vorn::testing {

// Pins every locale-dependent text to English (United States) and the board to a zone that
// observes daylight saving, whatever LANG and TZ say.
inline DefFormat usFormat(const char *zone = "America/New_York")
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return DefFormat(QStringLiteral("en_US"), QTimeZone(zone));
}

inline QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromUtf8(iso), Qt::ISODate).toUTC();
}

using vorn::test::text;

inline JSONValue json(const char *source)
{
    auto parsed = JSONValue::parse(QByteArray(source));
    return parsed ? *parsed : JSONValue();
}

inline DefField field(const char *key, DefFieldType type = DefFieldType::Number)
{
    DefField made;
    made.key = QString::fromUtf8(key);
    made.title = made.key;
    made.type = type;
    return made;
}

} // namespace vorn::testing

// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
