// The page scripts of the web deck host: the simulation object, the bridge, its relay and the text
// helper.
#include "protocol/JSONValue.h"
#include "webdeck/DeckWebView.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The compact JSON of a one-element array holding `text`, or of one holding `fallback` when the
// text cannot be written.
QString jsonArrayOf(const QString &text, const QString &fallback)
{
    for (const QString &item : { text, fallback }) {
        const auto json = JSONValue(JSONValue::Array { JSONValue(item) }).serialize();
        if (json.ok())
            return QString::fromUtf8(json.value());
    }
    return QStringLiteral("[\"\"]");
}

// The shortest text that reads back as the same number; whole numbers end in ".0". Values the
// page script cannot write as digits take its own names.
QString scriptNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    const bool digitsOnly = std::all_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() || c == QLatin1Char('-'); });
    if (digitsOnly)
        text += QStringLiteral(".0");
    return text;
}

QString resourceText(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString DeckWebView::simulationScript(const DevicePreset &preset, const NetworkConditions &network)
{
    return QStringLiteral("window.__vornPlayer = { report: ")
        + jsonArrayOf(preset.report(), QStringLiteral("{}")) + QStringLiteral("[0], offline: ")
        + (network.offline ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", delay: ")
        + scriptNumber(network.delay) + QStringLiteral(" };\n");
}

QString DeckWebView::bridgeScript()
{
    static const QString script = resourceText(QStringLiteral(":/vorn/webdeck/PageBridge.js"));
    return script;
}

QString DeckWebView::relayScript()
{
    static const QString script = resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"))
        + QLatin1Char('\n') + resourceText(QStringLiteral(":/vorn/webdeck/PageRelay.js"));
    return script;
}

QString DeckWebView::jsStringLiteral(const QString &text)
{
    return jsonArrayOf(text, QString()) + QStringLiteral("[0]");
}

} // namespace vorn
