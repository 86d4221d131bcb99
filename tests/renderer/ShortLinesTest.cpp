#include "renderer/text/ShortLines.h"

#include "OneLineLayout.h"
#include "PinnedFont.h"
#include "renderer/text/ShapedParagraph.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

// The engine takes a run of spaces whole into the line it ends, however long; a paragraph's short
// lines stay short around one in either direction, and the paragraph still measures every space
// as the engine does on one line.
TEST(ShortLines, NoRunOfSpacesLengthensAShortLine)
{
    const QFont font = pinnedFont();
    const QString spaces(20000, QLatin1Char(' '));
    struct Case
    {
        const char *name;
        QString text;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        { "between words", QStringLiteral("word") + spaces + QStringLiteral("end"), Qt::LeftToRight },
        { "leading", spaces + QStringLiteral("word"), Qt::LeftToRight },
        { "between Hebrew words", QString::fromUtf8("שלום") + spaces + QString::fromUtf8("עולם"),
            Qt::RightToLeft },
        { "in mixed spaces", QString::fromUtf8("a \u3000 \u2003").repeated(5000) + QStringLiteral("b"),
            Qt::LeftToRight },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AttributedText text = AttributedText::plain(c.text);
        const ShortLines lines(text, font, false, c.direction, c.direction == Qt::RightToLeft);
        ASSERT_GT(lines.count(), 1);
        for (int i = 0; i < lines.count(); ++i)
            ASSERT_LE(lines.end(i) - lines.start(i), 256 + 64 + 1) << i;

        const ShapedParagraph shaped(text, font, false);
        const OneLineLayout reference(text, font, false);
        if (c.direction == Qt::LeftToRight) {
            for (int position = 0; position <= c.text.size(); position += 97)
                ASSERT_EQ(shaped.width(0, position), reference.x(position)) << position;
        }
        EXPECT_NEAR(shaped.width(0, int(c.text.size())), reference.line.horizontalAdvance(), 0.01);
    }
}
