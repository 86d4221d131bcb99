// Lays out and paints one long text in a card, as a live drawing of a single "Text" does: digits
// (one word far wider than its line, broken between graphemes), Chinese characters (a break
// opportunity after each) and words. The time should grow with the length of the text: 256k
// characters at most five times 64k, and 64k digits at most three times 64k characters of words.

#include "PaintTiming.h"
#include "renderer/Renderer.h"

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

// A card of the photo frame's board, the text filling its width and running far below it.
constexpr QSizeF card(360, 640);

QString digits(int length, int edition)
{
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QChar(u'0' + (i + edition) % 10);
    return text;
}

QString chinese(int length, int edition)
{
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QChar(0x4E00 + (i * 37 + edition) % 0x5000);
    return text;
}

QString words(int length, int edition)
{
    QString text = QStringLiteral("word ").repeated(length / 5 + 1).left(length);
    text[0] = QChar(u'a' + edition % 26);
    return text;
}

// Each iteration draws a text not seen before, so that no shaping of an earlier one is reused.
void drawLongText(benchmark::State &state, QString (*make)(int, int))
{
    const int length = int(state.range(0));
    int edition = 0;
    drawFromScratch(
        state,
        [&] {
            return VStack({ Text(make(length, ++edition)) })
                .alignment(HorizontalAlignment::Leading)
                .padding(16)
                .frame(FlexibleFrame { .maxWidth = unbounded,
                    .maxHeight = unbounded,
                    .alignment = Alignment::topLeading() });
        },
        card);
    state.SetComplexityN(length);
}

void longDigits(benchmark::State &state)
{
    drawLongText(state, digits);
}

void longChinese(benchmark::State &state)
{
    drawLongText(state, chinese);
}

void longWords(benchmark::State &state)
{
    drawLongText(state, words);
}

} // namespace

BENCHMARK(longDigits)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(longChinese)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(longWords)->RangeMultiplier(4)->Range(16 << 10, 256 << 10)->Unit(benchmark::kMillisecond);
