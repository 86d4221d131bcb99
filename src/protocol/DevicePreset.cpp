/*
 * Holds the built-in device presets, converts presets to and from JSON, and hashes them. The names
 * of the enum values come from the rawValue functions, and the reverse lookups search through
 * those same functions. fromJSON checks the members in turn and returns at the first that doesn't
 * fit, and serialize writes the same keys that fromJSON requires. A new field therefore needs a
 * place in both of them and in hash.
 */
#include "protocol/DevicePreset.h"

#include "protocol/HashCombine.h"

#include <QHashFunctions>

namespace vorn {

namespace {

using Failure = Result<DevicePreset, QString>;

// Keys come as UTF-16 literals, so that the tables in fromJSON can hold plain pointers; fromUtf16
// reads up to the closing zero. The key u"width" with the problem "is not a whole number." gives:
// Preset "width" is not a whole number.
Failure fail(const char16_t *key, const QString &problem)
{
    return Failure::failure(
        QStringLiteral("Preset \"") + QString::fromUtf16(key) + QStringLiteral("\" ") + problem);
}

// The result already carries its quotes and escapes, so callers add none. Taking value() unchecked
// works because serialize fails only on a number that isn't finite.
QByteArray quoted(const QString &text)
{
    return JSONValue(text).serialize().value(); // a text always writes
}

const DevicePreset &piPreset()
{
    // A local static is built on the first call, so builtIns and customPreset can copy from it
    // whichever of them runs first.
    static const DevicePreset pi {
        QStringLiteral("pi"),
        QStringLiteral("Raspberry Pi"),
        DrawForm::Html,
        1920,
        1080,
        QStringLiteral("Mozilla/5.0 (X11; Linux aarch64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/156.0.0.0 Safari/537.36"),
        ScreenInput::None,
        {},
        QStringLiteral("Pi 4B, Chromium kiosk (html)."),
    };
    return pi;
}

const DevicePreset &customPreset()
{
    // Shares the Pi's engine user agent, so the two never drift apart.
    static const DevicePreset custom {
        QStringLiteral("custom"),
        QStringLiteral("Custom"),
        DrawForm::Html,
        1920,
        1080,
        piPreset().engineUserAgent,
        ScreenInput::None,
        {},
        QStringLiteral("Set everything yourself."),
    };
    return custom;
}

} // namespace

QString rawValue(DrawForm form)
{
    // Anything but Native comes out as "html".
    return form == DrawForm::Native ? QStringLiteral("native") : QStringLiteral("html");
}

std::optional<DrawForm> drawForm(const QString &rawValue)
{
    // A new form has to be added to allDrawForms as well, or its name isn't found here.
    for (DrawForm form : allDrawForms) {
        // The parameter hides the function of the same name, hence the qualified call.
        if (vorn::rawValue(form) == rawValue)
            return form;
    }
    return std::nullopt;
}

QString rawValue(ScreenInput input)
{
    switch (input) {
    case ScreenInput::Touch:
        return QStringLiteral("touch");
    case ScreenInput::Remote:
        return QStringLiteral("remote");
    // None shares the return below the switch, which also gives a value outside the enum a name.
    // Without a default label, compilers can warn when a new enumerator has no case.
    case ScreenInput::None:
        break;
    }
    return QStringLiteral("none");
}

std::optional<ScreenInput> screenInput(const QString &rawValue)
{
    for (ScreenInput input : allScreenInputs) {
        if (vorn::rawValue(input) == rawValue)
            return input;
    }
    return std::nullopt;
}

const QList<DevicePreset> &DevicePreset::builtIns()
{
    // The initializers are positional and follow the field order of DevicePreset. Swapping two
    // text fields there, such as name and note, would still compile and mix up their contents
    // here.
    static const QList<DevicePreset> presets {
        {
            QStringLiteral("zc002"),
            QStringLiteral("ZC002 frame"),
            DrawForm::Html,
            1280,
            800,
            QStringLiteral("Mozilla/5.0 (Linux; Android 6.0.1; ZC002 Build/MOB31T; wv) AppleWebKit/537.36 "
                           "(KHTML, like Gecko) Version/4.0 Chrome/106.0.5249.126 Safari/537.36"),
            ScreenInput::Touch,
            { QStringLiteral("chime") },
            QStringLiteral("10.1\" photo frame, Android 6, WebView 106 (html-106)."),
        },
        {
            QStringLiteral("firetv"),
            QStringLiteral("Fire TV"),
            DrawForm::Html,
            1920,
            1080,
            QStringLiteral("Mozilla/5.0 (Linux; Android 11; AFTKRT Build/RS8148; wv) AppleWebKit/537.36 "
                           "(KHTML, like Gecko) Version/4.0 Chrome/130.0.6723.102 Mobile Safari/537.36"),
            ScreenInput::Remote,
            { QStringLiteral("chime") },
            QStringLiteral("Fire TV Stick, Fire OS 8, a modern WebView (html)."),
        },
        piPreset(),
        {
            QStringLiteral("appletv"),
            QStringLiteral("Apple TV"),
            DrawForm::Native,
            1920,
            1080,
            QString(),
            ScreenInput::Remote,
            { QStringLiteral("chime") },
            QStringLiteral("tvOS, native layouts and modules, no web view (native)."),
        },
        customPreset(),
    };
    return presets;
}

Result<DevicePreset, QString> DevicePreset::fromJSON(const JSONValue &value)
{
    if (!value.isObject())
        return Failure::failure(QStringLiteral("Preset is not an object."));
    DevicePreset preset;

    const std::pair<const char16_t *, QString *> texts[] = {
        { u"id", &preset.id },
        { u"name", &preset.name },
        { u"engineUserAgent", &preset.engineUserAgent },
        { u"note", &preset.note },
    };
    for (const auto &[key, field] : texts) {
        // An absent key reads as a null value, so a missing member and one of the wrong type fail
        // with the same message. An empty text passes.
        const auto text = value[QString::fromUtf16(key)].string();
        if (!text)
            return fail(key, QStringLiteral("is not a text."));
        *field = *text;
    }

    const auto form = value[QStringLiteral("form")].string();
    // A member that isn't a text and a text that names no form both end as nullopt, so the one
    // check below covers the two cases.
    const auto readForm = form ? drawForm(*form) : std::nullopt;
    if (!readForm)
        return fail(u"form", QStringLiteral("is not \"html\" or \"native\"."));
    preset.form = *readForm;

    const auto input = value[QStringLiteral("input")].string();
    const auto readInput = input ? screenInput(*input) : std::nullopt;
    if (!readInput)
        return fail(u"input", QStringLiteral("is not \"touch\", \"remote\" or \"none\"."));
    preset.input = *readInput;

    const std::pair<const char16_t *, std::int64_t *> sizes[]
        = { { u"width", &preset.width }, { u"height", &preset.height } };
    for (const auto &[key, field] : sizes) {
        // 1920 and 1920.0 both read as 1920; 1920.5 and values outside the 64-bit range are
        // refused.
        const auto number = value[QString::fromUtf16(key)].integer();
        if (!number)
            return fail(key, QStringLiteral("is not a whole number."));
        *field = *number;
    }

    const JSONValue::Array *modules = value[QStringLiteral("modules")].array();
    if (!modules)
        return fail(u"modules", QStringLiteral("is not an array."));
    // An empty array is accepted and leaves the list empty. Order and repeats are kept as they
    // come.
    for (const JSONValue &module : *modules) {
        const auto text = module.string();
        if (!text)
            return fail(u"modules", QStringLiteral("holds something other than a text."));
        preset.modules.append(*text);
    }
    return preset;
}

QByteArray DevicePreset::serialize() const
{
    QByteArray modulesJSON = "[";
    for (const QString &module : modules) {
        // The size is 1 while there is just the opening bracket, so the first module gets no comma
        // and no modules at all give [].
        if (modulesJSON.size() > 1)
            modulesJSON += ',';
        modulesJSON += quoted(module);
    }
    modulesJSON += ']';
    return "{\"id\":" + quoted(id) + ",\"name\":" + quoted(name) + ",\"form\":" + quoted(rawValue(form))
        + ",\"width\":" + QByteArray::number(qlonglong(width))
        + ",\"height\":" + QByteArray::number(qlonglong(height))
        + ",\"engineUserAgent\":" + quoted(engineUserAgent) + ",\"input\":" + quoted(rawValue(input))
        + ",\"modules\":" + modulesJSON + ",\"note\":" + quoted(note) + '}';
}

std::size_t DevicePreset::hash() const
{
    // Fields that take part in operator== are folded in here, one after another, so equal presets
    // get equal hashes.
    std::size_t seed = qHash(id);
    seed = hashCombine(seed, qHash(name));
    seed = hashCombine(seed, qHash(rawValue(form)));
    seed = hashCombine(seed, std::hash<std::int64_t> {}(width));
    seed = hashCombine(seed, std::hash<std::int64_t> {}(height));
    seed = hashCombine(seed, qHash(engineUserAgent));
    seed = hashCombine(seed, qHash(rawValue(input)));
    // The count goes in ahead of the module hashes, so even an empty list changes the seed.
    seed = hashCombine(seed, std::size_t(modules.size()));
    for (const QString &module : modules)
        seed = hashCombine(seed, qHash(module));
    return hashCombine(seed, qHash(note));
}

} // namespace vorn
