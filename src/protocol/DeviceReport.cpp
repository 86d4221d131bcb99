/*
 * Builds the texts in which the emulated device describes itself, and the module lists they draw
 * on. The report and the client token take the version from appVersion and append the fixed
 * modules to the preset's own. userAgent puts the token behind the engine's text, and
 * headerUserAgent filters what userAgent gives.
 */
#include "protocol/DeviceReport.h"

#include "protocol/DevicePreset.h"

namespace vorn {

namespace {

// Appends text as a JSON string the way the report's peers expect it: "/" escaped as "\/",
// quotes, backslashes and control characters escaped, everything else as UTF-8.
void appendQuoted(QByteArray &out, const QString &text)
{
    out += '"';
    // Working byte by byte is enough for UTF-8: the bytes of a longer character are 0x80 or above,
    // so none of them looks like a quote, a backslash or a control character.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendKey(QByteArray &out, const char *key)
{
    // The caller has written the opening brace first, so a size of 1 means that no member precedes
    // this one and no comma is due. The key goes out unescaped and has to be a plain name.
    out += out.size() > 1 ? ",\"" : "\"";
    out += key;
    out += "\":";
}

} // namespace

QStringList DeviceReport::nativeModules()
{
    return { QStringLiteral("deck"), QStringLiteral("clock"), QStringLiteral("live"),
        QStringLiteral("capture") };
}

QStringList DeviceReport::htmlModules()
{
    return { QStringLiteral("capture") };
}

const QRegularExpression &DeviceReport::modulePattern()
{
    // Anchored at the very end of the text: "$" would also let "chime\n" through.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z][a-z0-9_.-]{0,29}(/[1-9][0-9]{0,2})?")));
    return pattern;
}

QString DeviceReport::appVersion()
{
    // The macro has to expand to a string literal.
    const QString version = QStringLiteral(VORN_APP_VERSION);
    return version.isEmpty() ? QStringLiteral("0.1") : version;
}

QStringList DeviceReport::modules(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[, ;]"));
    QStringList kept;
    for (const QString &piece : text.split(separators, Qt::SkipEmptyParts)) {
        // Lower-casing comes before the pattern, which takes small letters only, and before the
        // repeat check: "Chime, chime;9x" gives just "chime", as "9x" starts with a digit.
        const QString name = piece.toLower();
        if (modulePattern().match(name).hasMatch() && !kept.contains(name))
            kept.append(name);
    }
    return kept;
}

QString DevicePreset::report() const
{
    // Written by hand: the server reads these exact bytes, keys in ascending byte order.
    const bool native = form == DrawForm::Native;
    QByteArray out = "{";
    // An html preset reports three members, for instance {"screen":[1280,800],"touch":true,"v":1}.
    // The native ones sort around them, so they are added in two places.
    if (native) {
        appendKey(out, "client");
        appendQuoted(out, QStringLiteral("vorn-player"));
        appendKey(out, "engine");
        appendQuoted(out, QStringLiteral("none"));
        appendKey(out, "input");
        appendQuoted(out, rawValue(input));
        appendKey(out, "modules");
        out += '[';
        const QStringList reported = modules + DeviceReport::nativeModules();
        for (qsizetype i = 0; i < reported.size(); ++i) {
            if (i > 0)
                out += ',';
            appendQuoted(out, reported[i]);
        }
        out += ']';
    }
    appendKey(out, "screen");
    out += '[' + QByteArray::number(qlonglong(width)) + ',' + QByteArray::number(qlonglong(height)) + ']';
    appendKey(out, "touch");
    out += input == ScreenInput::Touch ? "true" : "false";
    appendKey(out, "v");
    out += '1';
    if (native) {
        appendKey(out, "version");
        appendQuoted(out, DeviceReport::appVersion());
    }
    out += '}';
    return QString::fromUtf8(out);
}

QString DevicePreset::clientToken() const
{
    // An html preset with remote input and the module "chime" gives, at version 0.1:
    // VornClient/0.1 (player; remote; chime; capture).
    QStringList parts { QStringLiteral("player"), rawValue(input) };
    parts += modules;
    parts += form == DrawForm::Native ? DeviceReport::nativeModules() : DeviceReport::htmlModules();
    return QStringLiteral("VornClient/") + DeviceReport::appVersion() + QStringLiteral(" (")
        + parts.join(QStringLiteral("; ")) + u')';
}

QString DevicePreset::userAgent() const
{
    if (engineUserAgent.isEmpty())
        return clientToken();
    return engineUserAgent + u' ' + clientToken();
}

QString DevicePreset::headerUserAgent() const
{
    QString text = userAgent();
    // The category also covers tabs, DEL and U+0080 to U+009F. The characters are dropped, with no
    // blank in their place.
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}

} // namespace vorn
