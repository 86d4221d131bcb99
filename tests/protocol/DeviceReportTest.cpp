/*
 * Checks the texts made from a device preset (its JSON report, client token and user agent) and
 * the reading of module names from typed text. The drawing form decides what a preset tells: an
 * html report holds only screen, touch and v, while a native one adds the client, engine, input,
 * modules and version. Reports and tokens put the preset's own modules first and append fixed
 * ones. Whole strings are compared, so key order and escaping count too.
 */
#include "protocol/DeviceReport.h"

#include "protocol/DevicePreset.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Returns a copy, which the tests are free to change. An unknown id fails the test and gives a
// default preset.
DevicePreset builtIn(const char *id)
{
    for (const DevicePreset &preset : DevicePreset::builtIns()) {
        if (preset.id == QLatin1String(id))
            return preset;
    }
    ADD_FAILURE() << "no preset " << id;
    return {};
}

} // namespace

TEST(DeviceReportTest, AppVersionComesFromTheBuild)
{
    // The same number stands in the expected reports and tokens below, so a new version means
    // changing those as well.
    EXPECT_EQ(DeviceReport::appVersion(), QStringLiteral("0.1"));
}

TEST(DeviceReportTest, ReportsOfTheBuiltIns)
{
    // Touch follows from the input: true for zc002, whose input is touch, and false for none and
    // for remote.
    EXPECT_EQ(builtIn("zc002").report(), QStringLiteral("{\"screen\":[1280,800],\"touch\":true,\"v\":1}"));
    EXPECT_EQ(builtIn("pi").report(), QStringLiteral("{\"screen\":[1920,1080],\"touch\":false,\"v\":1}"));
    // Keys come in alphabetical order. Of the modules only chime belongs to the preset; the other
    // four are added to every native report tested here.
    EXPECT_EQ(builtIn("appletv").report(),
        QStringLiteral("{\"client\":\"vorn-player\",\"engine\":\"none\",\"input\":\"remote\","
                       "\"modules\":[\"chime\",\"deck\",\"clock\",\"live\",\"capture\"],"
                       "\"screen\":[1920,1080],\"touch\":false,\"v\":1,\"version\":\"0.1\"}"));
}

TEST(DeviceReportTest, HtmlReportsIgnoreEverythingButSizeAndTouch)
{
    DevicePreset preset = builtIn("zc002");
    preset.modules = { QStringLiteral("deck"), QStringLiteral("x/2") };
    preset.engineUserAgent = QStringLiteral("Other/1.0");
    // Of the three changes only this one shows in the report, by turning touch from true to false.
    preset.input = ScreenInput::Remote;
    EXPECT_EQ(preset.report(), QStringLiteral("{\"screen\":[1280,800],\"touch\":false,\"v\":1}"));
}

TEST(DeviceReportTest, NativeReportsListModulesWithoutDeduplicationAndEscapeSlashes)
{
    // This preset has no modules of its own, so its native report lists just the four fixed ones.
    DevicePreset preset = builtIn("pi");
    preset.form = DrawForm::Native;
    EXPECT_EQ(preset.report(),
        QStringLiteral("{\"client\":\"vorn-player\",\"engine\":\"none\",\"input\":\"none\","
                       "\"modules\":[\"deck\",\"clock\",\"live\",\"capture\"],"
                       "\"screen\":[1920,1080],\"touch\":false,\"v\":1,\"version\":\"0.1\"}"));

    preset.modules
        = { QStringLiteral("chime/2"), QStringLiteral("deck"), QString::fromUtf8("q\"\\\n\x01\xC3\xA9") };
    preset.input = ScreenInput::Touch;
    EXPECT_EQ(preset.report(),
        QString::fromUtf8(
            "{\"client\":\"vorn-player\",\"engine\":\"none\",\"input\":\"touch\","
            "\"modules\":[\"chime\\/2\",\"deck\",\"q\\\"\\\\\\n\\u0001\xC3\xA9\",\"deck\",\"clock\","
            "\"live\",\"capture\"],\"screen\":[1920,1080],\"touch\":true,\"v\":1,\"version\":\"0.1\"}"));
    // The written report is JSON that reads back to the same modules.
    const auto back = JSONValue::parse(preset.report().toUtf8());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value()[QStringLiteral("modules")].at(2).string(), preset.modules[2]);
}

TEST(DeviceReportTest, ClientTokensAndUserAgents)
{
    const DevicePreset zc002 = builtIn("zc002");
    // An html preset gets only capture appended, a native one deck, clock, live and capture.
    EXPECT_EQ(zc002.clientToken(), QStringLiteral("VornClient/0.1 (player; touch; chime; capture)"));
    EXPECT_EQ(zc002.userAgent(),
        zc002.engineUserAgent + QStringLiteral(" VornClient/0.1 (player; touch; chime; capture)"));
    EXPECT_EQ(builtIn("pi").clientToken(), QStringLiteral("VornClient/0.1 (player; none; capture)"));

    const DevicePreset appletv = builtIn("appletv");
    EXPECT_EQ(appletv.clientToken(),
        QStringLiteral("VornClient/0.1 (player; remote; chime; deck; clock; live; capture)"));
    // Without engine text the user agent is the token alone, with no space in front.
    EXPECT_EQ(appletv.userAgent(), appletv.clientToken());

    DevicePreset slashed = zc002;
    // Nothing is merged or escaped in a token: capture appears twice and the slash has no
    // backslash.
    slashed.modules = { QStringLiteral("chime/2"), QStringLiteral("capture") };
    EXPECT_EQ(
        slashed.clientToken(), QStringLiteral("VornClient/0.1 (player; touch; chime/2; capture; capture)"));
}

TEST(DeviceReportTest, HeaderUserAgentCarriesNoControlCharacters)
{
    DevicePreset preset = builtIn("pi");
    // Line breaks would end the header and start another. Control characters are removed, not
    // replaced by spaces, so the two parts join as 1.0X and the module becomes ab. The ordinary
    // space after the colon stays.
    preset.engineUserAgent = QStringLiteral("Evil/1.0\r\nX-Injected: 1\t\u0085\u007f");
    preset.modules = { QStringLiteral("a\nb") };
    EXPECT_EQ(preset.headerUserAgent(),
        QStringLiteral("Evil/1.0X-Injected: 1 VornClient/0.1 (player; none; ab; capture)"));
    EXPECT_EQ(builtIn("zc002").headerUserAgent(), builtIn("zc002").userAgent());
}

TEST(DeviceReportTest, ModulesFromTypedText)
{
    // Text is lowercased and split, and repeats are dropped, so Chime and chime give one entry. A
    // piece that does not fit is left out without spoiling the others. A name starts with a letter
    // and has at most 30 characters: the 31-character one is dropped. The number after a slash may
    // be 999 but not 0, 1000 or 01.
    const struct
    {
        QString text;
        QStringList modules;
    } cases[] = {
        { QStringLiteral("Chime, chime;deck  LIVE/2"),
            { QStringLiteral("chime"), QStringLiteral("deck"), QStringLiteral("live/2") } },
        { QString(), {} },
        { QStringLiteral(" ,;; , "), {} },
        { QStringLiteral("a"), { QStringLiteral("a") } },
        { QStringLiteral("a/01"), {} },
        { QStringLiteral("chime/0 chime/1000 9lives chime/999"), { QStringLiteral("chime/999") } },
        { QStringLiteral("a23456789012345678901234567890 a234567890123456789012345678901"),
            { QStringLiteral("a23456789012345678901234567890") } },
        { QStringLiteral("x_y.z-1 _x"), { QStringLiteral("x_y.z-1") } },
        // Only ",", " " and ";" separate; the rest stays inside a piece and fails the pattern.
        { QStringLiteral("chime\n"), {} },
        { QStringLiteral("chime\tdeck"), {} },
        { QStringLiteral("chime\u00a0deck live"), { QStringLiteral("live") } },
        { QStringLiteral("caf\u00e9 Deck"), { QStringLiteral("deck") } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeviceReport::modules(c.text), c.modules) << c.text.toStdString();
}
