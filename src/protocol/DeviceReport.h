#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace vorn {

// What the player tells the screen server about the device it emulates. The report, client
// token and user agent themselves are DevicePreset::report(), clientToken() and userAgent().
struct DeviceReport
{
    // Declared after the preset's own modules by every native preset.
    static QStringList nativeModules(); // "deck", "clock", "live", "capture"
    // Declared after the preset's own modules in the client token of an html preset.
    static QStringList htmlModules(); // "capture"

    // A module name: a small ASCII letter and up to 29 of [a-z0-9_.-], optionally "/" and a
    // version from 1 to 999 without leading zeros. Matches whole texts only.
    static const QRegularExpression &modulePattern();

    // The application's version text.
    static QString appVersion();

    // The module list of the text typed into the developer panel: split at ",", " " and ";",
    // lower-cased, invalid names and repeats dropped, in the order of the text.
    static QStringList modules(const QString &text);
};

} // namespace vorn
