#include "ParagraphSamples.h"
#include "PinnedFont.h"
#include "WrappingExpectations.h"
#include "renderer/text/EngineLayout.h"

#include <QGlyphRun>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The engine's advance of `text` on one line, laid out afresh.
double advanceOf(const QString &text)
{
    QTextLayout layout(text, pinnedFont(), referenceDevice());
    return layOutOnOneLine(layout).naturalTextWidth();
}

// The font the engine draws `text` in, as the first run of its line gives it.
QRawFont fontOf(const QString &text)
{
    QTextLayout layout(text, pinnedFont(), referenceDevice());
    return layOutOnOneLine(layout).glyphRuns().value(0).rawFont();
}

} // namespace

// Text among emoji that a colour emoji font draws, as on most desktops: this program sees Noto Color
// Emoji beside DejaVu (tests/CMakeLists.txt, FONTS emoji).

// Measuring the ink of a colour emoji must not change how the engine lays it out afterwards: the
// player never measures ink, so the check would find it wrong by the difference.
TEST(WrappingCheck, LeavesTheEnginesAdvanceOfAColourEmojiAlone)
{
    // In no DejaVu font, unlike U+1F600.
    const QString emoji = utf8("\U0001F970");
    const QRawFont font = fontOf(emoji);
    ASSERT_FALSE(font.fontTable("CBDT").isEmpty()) << font.familyName().toStdString();
    const double before = advanceOf(emoji);
    const WrappingCheck check(AttributedText::plain(emoji + utf8(" word ") + emoji + emoji), pinnedFont());
    for (const double width : { 30.0, 80.0, widestLine })
        expectNoDivergence(check, width, noLimit);
    EXPECT_EQ(advanceOf(emoji), before);
}

// A line that ends in a soft hyphen before white space that a joiner extends shows the hyphen, as
// the engine's line does, where an emoji sequence after the joiner is one colour glyph.
TEST(ColourEmoji, ShowsTheHyphenBeforeWhiteSpaceThatAJoinerExtendsAsTheEngine)
{
    for (const ParagraphSample &sample : joinedWhiteSamples()) {
        const WrappingCheck check(sample.text, pinnedFont());
        for (const double width : sample.widths) {
            SCOPED_TRACE(::testing::Message() << sample.name << " at " << width);
            expectNoDivergence(check, width, noLimit);
        }
    }
}
