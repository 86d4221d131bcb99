/*
 * Checks the built-in device presets, the raw names of their enumerations, equality and hashing,
 * and the way to JSON and back. The tests fetch presets by id through builtIn() and copy one
 * before changing it. Expected values are written out in full, so a change to a built-in preset or
 * to the written JSON has to be repeated here.
 */
#include "protocol/DevicePreset.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Returns a reference into the list of built-ins, which therefore has to outlive the call.
const DevicePreset &builtIn(const char *id)
{
    for (const DevicePreset &preset : DevicePreset::builtIns()) {
        if (preset.id == QLatin1String(id))
            return preset;
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so something must
    // still be returned. The first preset keeps the reference valid, provided the list is not
    // empty.
    ADD_FAILURE() << "no preset " << id;
    return DevicePreset::builtIns().front();
}

// The exact bytes serialize() must give: no spaces, and the keys in this order. The inch mark in
// the note is escaped twice, once for C++ and once for JSON.
const char *const zc002JSON
    = "{\"id\":\"zc002\",\"name\":\"ZC002 frame\",\"form\":\"html\",\"width\":1280,\"height\":800,"
      "\"engineUserAgent\":\"Mozilla/5.0 (Linux; Android 6.0.1; ZC002 Build/MOB31T; wv) AppleWebKit/537.36 "
      "(KHTML, like Gecko) Version/4.0 Chrome/106.0.5249.126 Safari/537.36\",\"input\":\"touch\","
      "\"modules\":[\"chime\"],\"note\":\"10.1\\\" photo frame, Android 6, WebView 106 (html-106).\"}";

} // namespace

TEST(DevicePresetTest, BuiltInsInOrder)
{
    const QList<DevicePreset> &presets = DevicePreset::builtIns();
    QStringList ids;
    for (const DevicePreset &preset : presets)
        ids.append(preset.id);
    // Joining the ids lets one comparison catch a missing, extra or misplaced preset.
    EXPECT_EQ(ids.join(u','), QStringLiteral("zc002,firetv,pi,appletv,custom"));

    const struct
    {
        const char *id;
        DrawForm form;
        int width, height;
        ScreenInput input;
        QStringList modules;
    } expected[] = {
        { "zc002", DrawForm::Html, 1280, 800, ScreenInput::Touch, { QStringLiteral("chime") } },
        { "firetv", DrawForm::Html, 1920, 1080, ScreenInput::Remote, { QStringLiteral("chime") } },
        { "pi", DrawForm::Html, 1920, 1080, ScreenInput::None, {} },
        { "appletv", DrawForm::Native, 1920, 1080, ScreenInput::Remote, { QStringLiteral("chime") } },
        { "custom", DrawForm::Html, 1920, 1080, ScreenInput::None, {} },
    };
    // Presets are looked up by id, so this table checks values only; the order was settled above.
    for (const auto &e : expected) {
        const DevicePreset &preset = builtIn(e.id);
        EXPECT_EQ(preset.form, e.form) << e.id;
        EXPECT_EQ(preset.width, e.width) << e.id;
        EXPECT_EQ(preset.height, e.height) << e.id;
        EXPECT_EQ(preset.input, e.input) << e.id;
        EXPECT_EQ(preset.modules, e.modules) << e.id;
    }

    // The custom preset shares its engine text with pi, while the native appletv has none at all.
    EXPECT_EQ(builtIn("custom").engineUserAgent, builtIn("pi").engineUserAgent);
    EXPECT_TRUE(builtIn("appletv").engineUserAgent.isEmpty());
    EXPECT_TRUE(builtIn("firetv").engineUserAgent.endsWith(
        QStringLiteral("Chrome/130.0.6723.102 Mobile Safari/537.36")));

    const QString note = builtIn("zc002").note;
    // The inch mark is a single character at index 4, right after 10.1. A backslash left in the
    // text would make the note 54 characters long.
    EXPECT_EQ(note.size(), 53);
    EXPECT_EQ(note.at(4), u'"');
}

TEST(DevicePresetTest, EnumerationsReadOnlyTheirExactRawNames)
{
    EXPECT_EQ(screenInput(QStringLiteral("touch")), ScreenInput::Touch);
    EXPECT_EQ(screenInput(QStringLiteral("remote")), ScreenInput::Remote);
    EXPECT_EQ(screenInput(QStringLiteral("none")), ScreenInput::None);
    EXPECT_EQ(drawForm(QStringLiteral("html")), DrawForm::Html);
    EXPECT_EQ(drawForm(QStringLiteral("native")), DrawForm::Native);
    // Neither letter case nor a trailing space is forgiven, and empty text gives no value instead
    // of a default.
    for (const char *text : { "Touch", "touch ", "", "NATIVE" }) {
        EXPECT_FALSE(screenInput(QString::fromLatin1(text))) << text;
        EXPECT_FALSE(drawForm(QString::fromLatin1(text))) << text;
    }
    // Goes from value to name and back, so each input in allScreenInputs must have a name that
    // screenInput() accepts.
    for (ScreenInput input : allScreenInputs)
        EXPECT_EQ(screenInput(rawValue(input)), input);
}

TEST(DevicePresetTest, EqualityAndHashCoverEveryFieldAndModuleOrder)
{
    DevicePreset a = builtIn("zc002");
    a.modules = { QStringLiteral("chime"), QStringLiteral("deck") };
    DevicePreset b = a;
    EXPECT_EQ(a, b);
    // Equal presets must share a hash. Unequal ones may collide, so the hashes of the changed
    // copies below are not compared.
    EXPECT_EQ(a.hash(), b.hash());
    // The same two modules in the other order make a different preset, so the list must not be
    // compared as a set.
    b.modules = { QStringLiteral("deck"), QStringLiteral("chime") };
    EXPECT_FALSE(a == b);

    DevicePreset c = a;
    c.input = ScreenInput::None;
    EXPECT_FALSE(a == c);
    DevicePreset d = a;
    d.height = 801;
    EXPECT_FALSE(a == d);
}

TEST(DevicePresetTest, WritesAndReadsJSON)
{
    const DevicePreset &preset = builtIn("zc002");
    // A comparison of bytes, so reordered keys fail here even though the JSON would mean the same.
    EXPECT_EQ(preset.serialize(), QByteArray(zc002JSON));
    // The round trip also covers empty fields: pi has no modules and appletv no engine text, and
    // both must read back as empty instead of being refused as missing.
    for (const DevicePreset &each : DevicePreset::builtIns()) {
        const auto back = DevicePreset::fromJSON(JSONValue::parse(each.serialize()).value());
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        EXPECT_EQ(back.value(), each);
    }
}

TEST(DevicePresetTest, RefusesIncompleteOrMistypedJSON)
{
    const JSONValue good = JSONValue::parse(zc002JSON).value();
    // Some values have the right type and are still refused: 1280.5 is a number but not a whole
    // one, Native differs from the raw name by its capital, and an array of modules may not hold a
    // number.
    const struct
    {
        const char *key;
        JSONValue value; // null removes the key
    } cases[] = {
        { "note", JSONValue() },
        { "id", JSONValue() },
        { "form", JSONValue(QStringLiteral("web")) },
        { "form", JSONValue(QStringLiteral("Native")) },
        { "input", JSONValue(QStringLiteral("mouse")) },
        { "width", JSONValue(1280.5) },
        { "height", JSONValue(QStringLiteral("800")) },
        { "modules", JSONValue(QStringLiteral("chime")) },
        { "modules", JSONValue(JSONValue::Array { JSONValue(1) }) },
        { "engineUserAgent", JSONValue(false) },
    };
    for (const auto &c : cases) {
        // Works on a copy of the members, so an earlier case cannot cause the refusal of a later
        // one.
        JSONValue::Object members = *good.object();
        if (c.value.isNull())
            members.erase(QString::fromLatin1(c.key));
        else
            members.insert_or_assign(QString::fromLatin1(c.key), c.value);
        EXPECT_FALSE(DevicePreset::fromJSON(JSONValue(members)).ok()) << c.key;
    }
    // The unedited object is accepted, so each refusal above is due to its edit.
    EXPECT_TRUE(DevicePreset::fromJSON(good).ok());
}
