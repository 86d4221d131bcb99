#pragma once

#include "DefinitionBuilders.h"
#include "JSONTestSupport.h"
#include "QStringPrinting.h"
#include "engine/DefFormat.h"
#include "protocol/JSONValue.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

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

using vorn::test::field;
using vorn::test::parsed;
using vorn::test::text;

} // namespace vorn::testing
