// Lays out and paints one long text in a card, as a live drawing of a single "Text" does: digits
// (one word far wider than its line, broken between graphemes), Chinese characters (a break
// opportunity after each), words, Hebrew words, a Hebrew paragraph around one long run of spaces,
// Arabic words, words of both directions in turn, bold Hebrew letters among runs of spaces (a
// styled run every fourth character, up to 1M characters), and a Markdown body of many short
// styled lines. The time should grow with the length of the text: 256k characters at most five
// times 64k, and 1M bold letters among spaces at most five times 256k; 64k digits, and a
// right-to-left paragraph around a run of 64k spaces, at most three times 64k characters of words.
//
// Measured on one machine (Release, while other work ran), wrapped by the engine's own wrapping:
// 64k digits 21 ms and 256k 83 ms, 64k characters of words 16 ms and 256k 62 ms, Hebrew words
// 18 ms and 69 ms, Arabic words 22 ms and 87 ms, both directions in turn 41 ms and 160 ms, Hebrew
// around 64k spaces 23 ms and 256k 82 ms, bold letters among spaces 122 ms, 506 ms and 1M 2.07 s.
// When lines were broken by arithmetic over pen positions, the same machine took 60 ms and 239 ms
// for 64k and 256k digits, 238 ms and 972 ms for Hebrew words. The engine's wrapping, left to lay
// out in full every line whose first word is wider than the line, took 13 s to wrap 256k digits
// at the width of a card and 432 s at no width.

#include "PaintTiming.h"
#include "renderer/Renderer.h"

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

// A card of the photo frame's board, the text filling its width and running far below it.
constexpr QSizeF card(360, 640);

// Each text starts with its edition, which no earlier text had.
QString digits(int length, int edition)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += QChar(char16_t(u'0' + text.size() % 10));
    return text;
}

// `unit` again and again after the edition, cut at `length`.
QString repeated(QStringView unit, int length, int edition)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += unit;
    return text.left(length);
}

QString chinese(int length, int edition)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += QChar(char16_t(0x4E00 + (text.size() * 37) % 0x5000));
    return text;
}

QString words(int length, int edition)
{
    return repeated(u" word", length, edition);
}

QString hebrewWords(int length, int edition)
{
    return repeated(u" \u05E9\u05DC\u05D5\u05DD", length, edition);
}

// One long run of spaces between two Hebrew words, which the engine lays out on one line.
QString hebrewSpaceRun(int length, int edition)
{
    const QString ends = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    return QString::number(edition) + ends + QString(std::max(0, length - 16), QLatin1Char(' ')) + ends;
}

QString arabicWords(int length, int edition)
{
    return repeated(
        u" \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", length, edition);
}

// Words of either direction in turn.
QString alternatingDirections(int length, int edition)
{
    return repeated(u" word \u05E9\u05DC\u05D5\u05DD", length, edition);
}

// A bold Hebrew letter between runs of three spaces, in Markdown of twice the length, whose text
// is `length` characters: a styled run every fourth character.
QString boldLettersAmongSpaces(int length, int edition)
{
    return repeated(u"**\u05D0**   ", 2 * length, edition);
}

QString markdownLines(int length, int edition)
{
    return repeated(u"\nA line with a **bold** word and `code`", length, edition);
}

// Each iteration draws a text not seen before, so that no shaping of an earlier one is reused: the
// editions go on counting across the runs that the benchmark library makes of each benchmark.
int lastEdition = 0;

template <typename Make> void drawLongText(benchmark::State &state, Make make)
{
    const int length = int(state.range(0));
    drawFromScratch(
        state,
        [&] {
            return VStack({ make(length, ++lastEdition) })
                .alignment(HorizontalAlignment::Leading)
                .padding(16)
                .frame(FlexibleFrame {
                    .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading() });
        },
        card);
    state.SetComplexityN(length);
}

void longDigits(benchmark::State &state)
{
    drawLongText(state, [](int length, int edition) { return Text(digits(length, edition)); });
}

void longChinese(benchmark::State &state)
{
    drawLongText(state, [](int length, int edition) { return Text(chinese(length, edition)); });
}

void longWords(benchmark::State &state)
{
    drawLongText(state, [](int length, int edition) { return Text(words(length, edition)); });
}

void longHebrewWords(benchmark::State &state)
{
    drawLongText(state, [](int length, int edition) { return Text(hebrewWords(length, edition)); });
}

void longHebrewSpaceRun(benchmark::State &state)
{
    drawLongText(state, [](int length, int edition) { return Text(hebrewSpaceRun(length, edition)); });
}

void longArabicWords(benchmark::State &state)
{
    drawLongText(state, [](int length, int edition) { return Text(arabicWords(length, edition)); });
}

void longAlternatingDirections(benchmark::State &state)
{
    drawLongText(state, [](int length, int edition) { return Text(alternatingDirections(length, edition)); });
}

void longBoldLettersAmongSpaces(benchmark::State &state)
{
    drawLongText(state, [](int length, int edition) {
        return Text(inlineMarkdown(boldLettersAmongSpaces(length, edition)));
    });
}

void longMarkdownBody(benchmark::State &state)
{
    drawLongText(
        state, [](int length, int edition) { return Text(inlineMarkdown(markdownLines(length, edition))); });
}

} // namespace

BENCHMARK(longDigits)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(longChinese)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(longWords)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(longHebrewWords)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(longHebrewSpaceRun)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(longArabicWords)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(longAlternatingDirections)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 256 << 10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(longBoldLettersAmongSpaces)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(longMarkdownBody)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
