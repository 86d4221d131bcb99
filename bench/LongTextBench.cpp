// Lays out and paints one long text in a card, as a live drawing of a single "Text" does, in each
// kind of text a server sends (LongTexts.h). Each is drawn wrapped at the card's width ("card") and
// on lines as long as any ("noWidth", a text of fixed width), from 16k to 1M characters; a plain
// text is also wrapped, every line of it, by a plain QTextLayout ("plainLayout"). The time should
// grow with the length of the text: 256k characters at most five times 64k, 1M at most five times
// 256k; and where the plain layout's time grows so, the player's should stay within twice it.
//
// Only DejaVu was installed: it draws Latin, Hebrew, Arabic, Lao and some emoji; Thai, Khmer,
// Myanmar, Devanagari, Hangul, Chinese and flags fell back to a font without their glyphs, which
// times their wrapping but not their shaping.
//
// Measured on one machine (Release, thread CPU time, the best of three or six, while other builds
// kept every core busy, so that single figures vary by half), in ms at 64k / 256k / 1M characters:
//                          card                card, plain         no width            no width, plain
//   digits                 28 / 112 / 565      278 / 4,524 / -     19 / 92 / 371       5.1 / 23 / 304
//   chinese                28 / 105 / 432      12 / 52 / 357       30 / 133 / 507      12 / 50 / 382
//   words                  29 / 114 / 333      7.0 / 38 / 254      19 / 94 / 347       6.6 / 27 / 262
//   hebrewWords            21 / 89 / 326       8.3 / 33 / 275      26 / 120 / 409      7.5 / 35 / 319
//   hebrewSpaceRun         10 / 38 / 161       6.5 / 25 / 92       11 / 37 / 141       7.2 / 31 / 228
//   arabicWords            36 / 146 / 434      23 / 91 / 585       29 / 150 / 649      21 / 53 / 383
//   alternatingDirections  36 / 148 / 724      30 / 134 / 806      93 / 557 / 1,947    28 / 115 / 417
//   boldLettersAmongSpaces 134 / 399 / 1,740    - / - / -           118 / 809 / 3,314   - / - / -
//   markdownBody           73 / 234 / 1,182    - / - / -           130 / 378 / 1,322   - / - / -
//   koreanWithoutSpaces    54 / 239 / 1,049    324 / 5,545 / -     35 / 176 / 673      22 / 101 / 615
//   thai                   51 / 202 / 823      60 / 155 / 977      58 / 290 / 887      30 / 216 / 1,172
//   lao                    37 / 150 / 798      391 / 7,471 / -     26 / 134 / 511      15 / 85 / 619
//   khmer                  42 / 173 / 892      708 / 11,359 / -    41 / 154 / 646      12 / 49 / 309
//   myanmar                39 / 154 / 331      16 / 62 / 241       22 / 123 / 400      15 / 62 / 260
//   devanagari             16 / 72 / 268       12 / 48 / 195       32 / 100 / 274      12 / 47 / 187
//   emojiSequences         15 / 59 / 204       11 / 46 / 166       24 / 167 / 296      11 / 45 / 169
//   urls                   10 / 38 / 182       7.9 / 31 / 119      21 / 104 / 343      15 / 54 / 180
// The plain layout wraps a long word in a card in time that grows with the square of its length
// (it measures the rest of the word again for every line) and is timed up to 256k only.
//
// The player's wrapping alone ("playerWrap", the text's lines and nothing drawn) took 0.6 to 2.0
// times the plain layout's time in every kind and width where that is linear, at 64k, 256k and 1M;
// digits, Korean, Lao and Khmer in a card took 26, 46, 26 and 24 ms at 64k where the plain layout
// took 255, 484, 267 and 465 ms. With every core busy building, both grew 5 to 10 times from 256k
// to 1M alike (words 30 to 237 ms, plain 27 to 266 ms): the time of the engine's memory, not of
// the wrapping.
//
// Before the player ended long words where the engine's own wrapping does, it took a boundary
// finder's breaks for them: 16k, 64k and 256k characters of Korean without spaces took 47, 592
// and 12,346 ms in a card, and 64k, 256k and 1M of Thai 117, 679 and 6,346 ms. Before a cut line
// left out the spaces before its cuts in one pass, 256k spaces between two Hebrew words took
// 1,304 ms at no width. When lines were broken by arithmetic over pen positions, the same kind of
// machine took 60 ms and 239 ms for 64k and 256k digits, 238 ms and 972 ms for Hebrew words.

#include "LongTexts.h"
#include "PaintTiming.h"
#include "renderer/Renderer.h"
#include "renderer/text/EngineLayout.h"
#include "renderer/text/TextMetrics.h"

#include <QTextLayout>
#include <benchmark/benchmark.h>
#include <limits>

using namespace vorn;
using namespace vorn::bench;

namespace {

// A card of the photo frame's board, the text filling its width and running far below it.
constexpr QSizeF card(360, 640);
constexpr double cardPadding = 16;

// The longest a plain layout of `kind` is timed at in a card: of one long word, 1M characters
// would take minutes.
int longestPlainAtCard(const LongTextKind &kind)
{
    return kind.oneLongWord ? 256 << 10 : 1 << 20;
}

// Each iteration draws a text not seen before, so that no shaping of an earlier one is reused: the
// editions go on counting across the runs that the benchmark library makes of each benchmark.
int lastEdition = 0;

// Draws the text in a card, wrapped at the card's width, or on lines as long as any (a text of
// fixed width, as a marquee or a sideways scroll has).
void drawLongText(benchmark::State &state, const LongTextKind &kind, bool noWidth)
{
    const int length = int(state.range(0));
    drawFromScratch(
        state,
        [&] {
            const QString made = kind.make(length, ++lastEdition);
            View text = kind.markdown ? Text(inlineMarkdown(made)) : Text(made);
            if (noWidth)
                text = text.fixedSize(true, false);
            return VStack({ text })
                .alignment(HorizontalAlignment::Leading)
                .padding(cardPadding)
                .frame(FlexibleFrame {
                    .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading() });
        },
        card);
    state.SetComplexityN(length);
}

// Times `wrap` over a text not seen before, in the card's body font, at the width of the card's
// text or on lines as long as any.
template <typename Wrap>
void timeWrapping(benchmark::State &state, const LongTextKind &kind, bool noWidth, Wrap wrap)
{
    const int length = int(state.range(0));
    const QFont font = toQFont(Font::style(TextStyle::Body), FontFamilies {});
    const double width = noWidth ? widestLine : card.width() - 2 * cardPadding;
    for (auto _ : state)
        wrap(kind.make(length, ++lastEdition), font, width);
    state.SetComplexityN(length);
}

// The engine's own wrapping of the same text in the same font, every line of it, and nothing else:
// what the player's wrapping is held against.
void wrapInAPlainLayout(benchmark::State &state, const LongTextKind &kind, bool noWidth)
{
    timeWrapping(state, kind, noWidth, [](const QString &text, const QFont &font, double width) {
        QTextLayout layout(text, font, referenceDevice());
        layout.setTextOption(
            engineOption(paragraphDirection(text), QTextOption::WrapAtWordBoundaryOrAnywhere));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        benchmark::DoNotOptimize(layout.lineCount());
    });
}

// The player's wrapping of the same text, every line of it, and nothing else: what is held against
// the plain layout, without the tree, the glyphs and the painting that a drawing adds.
void wrapAsThePlayer(benchmark::State &state, const LongTextKind &kind, bool noWidth)
{
    timeWrapping(state, kind, noWidth, [](const QString &text, const QFont &font, double width) {
        const TextMetrics metrics(AttributedText::plain(text), font, false);
        benchmark::DoNotOptimize(metrics.breakLines(width, std::numeric_limits<int>::max()).lines.size());
    });
}

// kind/card or kind/noWidth, drawn by the player and, for text without Markdown, wrapped by the
// player alone and by a plain layout, from 16k to 1M characters.
[[maybe_unused]] const bool registered = [] {
    for (const LongTextKind &kind : longTextKinds) {
        for (const bool noWidth : { false, true }) {
            const std::string name = std::string(kind.name) + (noWidth ? "/noWidth" : "/card");
            benchmark::RegisterBenchmark((name + "/player").c_str(),
                [&kind, noWidth](benchmark::State &state) { drawLongText(state, kind, noWidth); })
                ->RangeMultiplier(4)
                ->Range(16 << 10, 1 << 20)
                ->Unit(benchmark::kMillisecond);
            if (kind.markdown)
                continue;
            benchmark::RegisterBenchmark((name + "/playerWrap").c_str(),
                [&kind, noWidth](benchmark::State &state) { wrapAsThePlayer(state, kind, noWidth); })
                ->RangeMultiplier(4)
                ->Range(16 << 10, 1 << 20)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "/plainLayout").c_str(),
                [&kind, noWidth](benchmark::State &state) { wrapInAPlainLayout(state, kind, noWidth); })
                ->RangeMultiplier(4)
                ->Range(16 << 10, noWidth ? 1 << 20 : longestPlainAtCard(kind))
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
