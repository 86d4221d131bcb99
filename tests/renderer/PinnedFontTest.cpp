#include "PinnedFont.h"

#include "TestFonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QProcess>
#include <QRawFont>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
using vorn::test::TestFonts;

// The tests measure text against DejaVu alone, whatever fonts the machine has: their own
// fontconfig, which each test program names itself (TestFonts), hides the rest. A desktop's Noto
// Sans Khmer would draw the Khmer that the tests expect in boxes, at another width.
TEST(PinnedFont, HidesEveryFontOfTheMachineButDejaVu)
{
    // Qt's names for fontconfig's generic families, listed beside the real ones.
    const QStringList generic { QStringLiteral("Monospace"), QStringLiteral("Sans Serif"),
        QStringLiteral("Serif") };
    for (const QString &family : QFontDatabase::families()) {
        EXPECT_TRUE(family.startsWith(QLatin1String("DejaVu")) || generic.contains(family))
            << family.toStdString() << ": the program's fontconfig is " << TestFonts::configFile();
    }

    QTextLayout layout(QString::fromUtf8("ភាសាខ្មែរ"), pinnedFont(), referenceDevice());
    const QList<QGlyphRun> runs = layOutOnOneLine(layout).glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        // A box drawn where no font has a character is of a font with no tables.
        EXPECT_TRUE(run.rawFont().fontTable("head").isEmpty()) << "Khmer drawn in a font of the machine";
    }
}

// A test program run directly, outside ctest, from a shell that names no fontconfig or the
// machine's own, sees no other fonts: it names its own before Qt starts. The machine must show a
// font beyond DejaVu for the run to tell (scripts/install-deps installs Noto Color Emoji).
TEST(PinnedFont, HidesTheMachinesFontsFromAProgramRunDirectly)
{
    const QString machines = QStringLiteral("/etc/fonts/fonts.conf");
    const std::vector<std::string> machinesFamilies = TestFonts::familiesOf(machines.toStdString());
    ASSERT_TRUE(std::any_of(machinesFamilies.begin(), machinesFamilies.end(), [](const std::string &family) {
        return !TestFonts::inTheSet(family);
    })) << "the machine shows no font beyond DejaVu";

    for (const QString &named : { QString(), machines }) {
        SCOPED_TRACE("FONTCONFIG_FILE " + (named.isEmpty() ? std::string("unset") : named.toStdString()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("FONTCONFIG_FILE"));
        if (!named.isEmpty())
            environment.insert(QStringLiteral("FONTCONFIG_FILE"), named);
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=PinnedFont.HidesEveryFontOfTheMachineButDejaVu") });
        // A bound on a hung program, not a measure: it takes a second or two under the sanitizers.
        ASSERT_TRUE(run.waitForFinished(120'000));
        const QByteArray output = run.readAll();
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
    }
}
