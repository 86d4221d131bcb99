#include "renderer/text/ShortLines.h"

#include "PinnedFont.h"
#include "renderer/text/EngineLayout.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

// A word's least advance is no more than the engine measures it, whatever part of it is asked and
// whatever moves its glyphs (ligatures, joined forms, marks, emoji sequences, a style inside it);
// and for a word of many short lines it is most of it, so that a word far wider than its line is
// told as one.
TEST(ShortLines, BoundTheAdvanceOfAnyPartOfAWordFromBelow)
{
    const QFont font = pinnedFont();
    struct Case
    {
        const char *name;
        AttributedText word;
    };
    const QString digits = QStringLiteral("3141592653").repeated(64);
    const Case cases[] = {
        { "digits", AttributedText::plain(digits) },
        { "ligatures and kerning", AttributedText::plain(QStringLiteral("ffiAVAWaTo").repeated(50)) },
        { "a long Arabic word", AttributedText::plain(QString::fromUtf8("بسمالرحمنلا").repeated(50)) },
        { "marks", AttributedText::plain(QString::fromUtf8("e\u0301a\u0308o\u0323\u0302").repeated(80)) },
        { "emoji sequences",
            AttributedText::plain(
                QString::fromUtf8("\U0001F469\u200D\U0001F469\u200D\U0001F467\U0001F44D\U0001F3FD")
                    .repeated(40)) },
        { "soft hyphens", AttributedText::plain(QString::fromUtf8("re\u00ADport").repeated(80)) },
        { "a bold part", AttributedText { digits, { { 200, 150, true, false, false, false, {} } } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Qt::LayoutDirection direction = paragraphDirection(c.word.text);
        const ShortLines lines(c.word, font, false, direction);
        QTextLayout engine(c.word.text, font, referenceDevice());
        setSpans(engine, c.word, false);
        const QTextLine line = layOutOnOneLine(engine, direction);
        const auto advance
            = [&](int start, int end) { return std::abs(line.cursorToX(end) - line.cursorToX(start)); };
        const int length = int(c.word.text.size());
        QRandomGenerator random(7);
        for (int i = 0; i < 400; ++i) {
            int start = random.bounded(length), end = random.bounded(length + 1);
            if (start > end)
                std::swap(start, end);
            ASSERT_LE(lines.minimumAdvance(start, end), advance(start, end) + 0.01) << start << ".." << end;
        }
        EXPECT_GE(lines.minimumAdvance(0, length), 0.8 * advance(0, length));
    }
}
