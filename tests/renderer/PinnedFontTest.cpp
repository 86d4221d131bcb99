#include "PinnedFont.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

// The tests measure text against DejaVu alone, whatever fonts the machine has: their own
// fontconfig, which ctest gives every test program, hides the rest. A desktop's Noto Sans Khmer
// would draw the Khmer that the tests expect in boxes, at another width.
TEST(PinnedFont, HidesEveryFontOfTheMachineButDejaVu)
{
    // Qt's names for fontconfig's generic families, listed beside the real ones.
    const QStringList generic { QStringLiteral("Monospace"), QStringLiteral("Sans Serif"),
        QStringLiteral("Serif") };
    for (const QString &family : QFontDatabase::families()) {
        EXPECT_TRUE(family.startsWith(QLatin1String("DejaVu")) || generic.contains(family))
            << family.toStdString() << ": run the test through ctest, which hides the machine's fonts";
    }

    QTextLayout layout(QString::fromUtf8("ភាសាខ្មែរ"), pinnedFont(), referenceDevice());
    const QList<QGlyphRun> runs = layOutOnOneLine(layout).glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        // A box drawn where no font has a character is of a font with no tables.
        EXPECT_TRUE(run.rawFont().fontTable("head").isEmpty()) << "Khmer drawn in a font of the machine";
    }
}
