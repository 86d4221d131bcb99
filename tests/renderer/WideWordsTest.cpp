#include "renderer/text/WideWords.h"

#include "PinnedFont.h"
#include "renderer/text/EngineLayout.h"

#include <gtest/gtest.h>
#include <vector>

using namespace vorn;
using namespace vorn::testing;

namespace {

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Paragraphs with words longer than a short word, in scripts whose words the engine ends
// otherwise than a boundary finder's line breaks do, or not at all: Korean runs (breaks at spaces
// only), Thai (a dictionary, which leaves a run it doesn't know whole), Lao and Khmer (no breaks),
// and digits and addresses.
struct Paragraph
{
    const char *name;
    QString text;
};

std::vector<Paragraph> longWordParagraphs()
{
    const QString korean = utf8("대한민국의수도는서울특별시이며인구는약천만명이다");
    return {
        { "Korean without spaces", korean.repeated(16) },
        { "Korean runs between spaces", korean.repeated(16) + utf8(" 한국어 ") + korean.repeated(20) },
        { "Korean after Chinese and Latin", utf8("中文 abc ") + korean.repeated(16) + utf8("。abc") },
        { "Thai words and a run no dictionary holds",
            utf8("สวัสดีครับยินดีต้อนรับ") + utf8("กขคง").repeated(100) + utf8("ประเทศไทย") },
        { "Thai digits", utf8("๑๒๓๔๕").repeated(80) },
        { "Lao", utf8("ສະບາຍດີພາສາລາວ").repeated(32) },
        { "Khmer", utf8("សួស្តីភាសាខ្មែរ").repeated(32) },
        { "digits between words", utf8("Call ") + QStringLiteral("0123456789").repeated(40) + utf8(" now") },
        { "an address",
            utf8("see https://example.com/") + QStringLiteral("path_to_some").repeated(40)
                + utf8("?q=1 ok") },
        { "a word after a tab", utf8("a\t") + QStringLiteral("0123456789").repeated(40) },
        { "soft hyphens in a long word",
            QString(QStringLiteral("abcdefghij").repeated(40) + QChar(0x00AD)).repeated(3) },
    };
}

// Where the engine ends the word that a line from each position starts with: a paragraph laid out
// at no width, wrapped at words only, has a line for each word and the spaces after it.
std::vector<int> enginesLineEnds(const AttributedText &paragraph, const QFont &font)
{
    QTextLayout layout(paragraph.text, font, referenceDevice());
    setSpans(layout, paragraph, false);
    layout.setTextOption(engineOption(paragraphDirection(paragraph.text), QTextOption::WordWrap));
    layout.beginLayout();
    std::vector<int> ends;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0);
        ends.push_back(line.textStart() + line.textLength());
    }
    layout.endLayout();
    return ends;
}

// What the engine is asked as a paragraph is wrapped with WideWords' help, line by line as the
// player wraps it, and the lines it makes.
struct Wrapping
{
    std::vector<std::pair<int, int>> lines;
    int linesAGraphemeAtATime = 0;
    int wordsMeasured = 0; // lines laid out at no width to end their first word
};

Wrapping wrapWithWideWords(const AttributedText &paragraph, const QFont &font, double width)
{
    const Qt::LayoutDirection direction = paragraphDirection(paragraph.text);
    const WideWords wideWords(paragraph, font, false, direction);
    QTextLayout layout(paragraph.text, font, referenceDevice());
    setSpans(layout, paragraph, false);
    Wrapping wrapping;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const auto firstBreak = [&] {
            ++wrapping.wordsMeasured;
            const int lineEnd = endAtNoWidth(layout, line, direction);
            return WideWords::FirstWord { lineEnd, line.naturalTextWidth() };
        };
        const bool wider = wideWords.startsWiderLine(line.textStart(), width, firstBreak);
        wrapping.linesAGraphemeAtATime += wider ? 1 : 0;
        layout.setTextOption(engineOption(
            direction, wider ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere));
        line.setLineWidth(width);
        wrapping.lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return wrapping;
}

std::vector<std::pair<int, int>> enginesLines(
    const AttributedText &paragraph, const QFont &font, double width)
{
    QTextLayout layout(paragraph.text, font, referenceDevice());
    setSpans(layout, paragraph, false);
    layout.setTextOption(
        engineOption(paragraphDirection(paragraph.text), QTextOption::WrapAtWordBoundaryOrAnywhere));
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace

// From every position a line may start at, the long word WideWords finds ends where the engine
// ends it, to the character, and a word no longer than a short word is left to the engine; the
// engine is asked to end a long word once, for the line that starts with its first character.
TEST(WideWords, EndsEachLongWordWhereTheEngineDoes)
{
    const QFont font = pinnedFont();
    for (const Paragraph &p : longWordParagraphs()) {
        SCOPED_TRACE(p.name);
        const AttributedText paragraph = AttributedText::plain(p.text);
        const WideWords wideWords(paragraph, font, false, paragraphDirection(p.text));
        const std::vector<int> lineEnds = enginesLineEnds(paragraph, font);
        int positionsInLongWords = 0;
        std::size_t next = 0; // the first of lineEnds after the position
        for (int start = 0; start < int(p.text.size()); ++start) {
            while (lineEnds[next] <= start)
                ++next;
            const int wordStart = next == 0 ? 0 : lineEnds[next - 1];
            int end = lineEnds[next];
            while (end > start && isBreakableSpace(p.text.at(end - 1)))
                --end;
            bool asked = false;
            const std::optional<WideWords::Word> word = wideWords.longWord(start, [&] {
                asked = true;
                return WideWords::FirstWord { lineEnds[next], 0 };
            });
            if (isBreakableSpace(p.text.at(start)) || end - start <= 64) {
                EXPECT_FALSE(word) << "from " << start << ", a word of " << end - start;
                continue;
            }
            ASSERT_TRUE(word) << "from " << start << " to " << end;
            EXPECT_EQ(word->start, start);
            EXPECT_EQ(word->end, end) << "from " << start;
            EXPECT_EQ(asked, start == wordStart) << "from " << start << ", in a word from " << wordStart;
            ++positionsInLongWords;
        }
        EXPECT_GT(positionsInLongWords, 0);
    }
}

// Lines that start with a word far wider than the line are laid out a grapheme at a time from the
// first: all but the last few of the lines a long word fills, and they break as the engine's own
// wrapping breaks them. The engine measures each long word once.
TEST(WideWords, LaysOutTheLinesOfALongWordAGraphemeAtATime)
{
    const QFont font = pinnedFont();
    for (const Paragraph &p : longWordParagraphs()) {
        for (const double width : { 0.0, 60.0, 120.0 }) {
            SCOPED_TRACE(::testing::Message() << p.name << " at " << width);
            const AttributedText paragraph = AttributedText::plain(p.text);
            const Wrapping wrapping = wrapWithWideWords(paragraph, font, width);
            EXPECT_EQ(wrapping.lines, enginesLines(paragraph, font, width));
            // The lines of the last short word's worth of a long word, and of a rest narrower than
            // the line, are left to the engine: each word here is several times longer.
            int lineInLongWords = 0;
            const std::vector<int> ends = enginesLineEnds(paragraph, font);
            int wordStart = 0;
            for (const int end : ends) {
                if (end - wordStart > 64) {
                    for (const auto &[start, length] : wrapping.lines)
                        lineInLongWords += start >= wordStart && start + length <= end ? 1 : 0;
                }
                wordStart = end;
            }
            EXPECT_GT(lineInLongWords, 0);
            EXPECT_GE(wrapping.linesAGraphemeAtATime, lineInLongWords / 2);
            EXPECT_LE(wrapping.wordsMeasured, int(wrapping.lines.size()));
        }
    }
}
