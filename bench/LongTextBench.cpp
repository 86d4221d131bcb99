// Lays out and paints one long text in a card, as a live drawing of a single "Text" does, in each
// kind of text a server sends: digits (one word far wider than its line, broken between
// graphemes), Chinese characters (a break opportunity after each), words, Hebrew words, a Hebrew
// paragraph around one long run of spaces, Arabic words, words of both directions in turn, bold
// Hebrew letters among runs of spaces (a styled run every fourth character), a Markdown body of
// many short styled lines, Korean without spaces (one word: the engine breaks Korean only at
// spaces), Thai (broken by a dictionary), Lao and Khmer (one word each), Myanmar, Hindi words,
// emoji sequences, and addresses and paths. Each is drawn wrapped at the card's width ("card") and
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

#include "PaintTiming.h"
#include "renderer/Renderer.h"
#include "renderer/text/EngineLayout.h"
#include "renderer/text/TextMetrics.h"

#include <QTextLayout>
#include <benchmark/benchmark.h>
#include <limits>
#include <vector>

using namespace vorn;

namespace {

// A card of the photo frame's board, the text filling its width and running far below it.
constexpr QSizeF card(360, 640);
constexpr double cardPadding = 16;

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

// Units of `units` (separated by spaces there) in an order that does not repeat soon, joined by
// `separator`, after the edition, cut at `length`.
QString shuffled(const char *units, QStringView separator, int length, int edition)
{
    const QStringList pieces = QString::fromUtf8(units).split(QLatin1Char(' '));
    QString text = QString::number(edition);
    for (std::uint32_t state = 1; text.size() < length;) {
        state = state * 1103515245u + 12345u;
        text += pieces[qsizetype((state >> 16) % std::uint32_t(pieces.size()))];
        text += separator;
    }
    return text.left(length);
}

QString chinese(int length, int edition)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += QChar(char16_t(0x4E00 + (text.size() * 37) % 0x5000));
    return text;
}

// Hangul syllables with no space between them: the engine breaks Korean only at spaces, so the
// whole text is one word.
QString koreanWithoutSpaces(int length, int edition)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += QChar(char16_t(0xAC00 + (text.size() * 7919) % 11172));
    return text;
}

// Thai words with no space between them, as Thai is written: the engine breaks them by a
// dictionary.
QString thai(int length, int edition)
{
    return shuffled("สวัสดี ครับ ยินดี ต้อนรับ ประเทศ ไทย ภาษา คน กิน ข้าว น้ำ ไป มา ที่ บ้าน "
                    "โรงเรียน หนังสือ เขียน อ่าน พูด",
        {}, length, edition);
}

// Lao, Khmer and Myanmar words with no space between them: the engine has no dictionary for
// them and takes a run as one word (Myanmar breaks between some syllables).
QString lao(int length, int edition)
{
    return shuffled("ສະບາຍດີ ພາສາ ລາວ ປະເທດ ຄົນ ກິນ ເຂົ້າ ນ້ຳ", {}, length, edition);
}

QString khmer(int length, int edition)
{
    return shuffled("សួស្តី ភាសា ខ្មែរ ប្រទេស កម្ពុជា មនុស្ស", {}, length, edition);
}

QString myanmar(int length, int edition)
{
    return shuffled("မင်္ဂလာပါ မြန်မာ ဘာသာ စကား နိုင်ငံ", {}, length, edition);
}

// Hindi words of conjuncts, between spaces.
QString devanagari(int length, int edition)
{
    return shuffled("नमस्ते दुनिया क्षत्रिय श्री हिन्दी भाषा प्रधानमंत्री", u" ", length, edition);
}

// Families joined by zero-width joiners, flags, skin tones and faces, with no space between them.
QString emojiSequences(int length, int edition)
{
    return shuffled("👩‍👩‍👧 👨‍💻 🏳️‍🌈 🇯🇵 🇫🇷 👍🏽 😀 ❤️",
        {}, length, edition);
}

// Addresses and paths between spaces: breaks after their slashes and before their queries.
QString urls(int length, int edition)
{
    return shuffled("https://example.com/path/to/some-file?query=1&b=2#part /usr/local/share/fonts/a_b.ttf "
                    "www.example.org/x-y/z mailto:someone@example.com",
        u" ", length, edition);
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

// A kind of long text: how it is made, whether it is Markdown, and the longest a plain layout of
// it is timed at in a card, where the engine's own wrapping of it grows with the square of its
// length (a long word: 1M characters would take minutes).
struct Kind
{
    const char *name;
    QString (*make)(int length, int edition);
    bool markdown = false;
    int longestPlainAtCard = 1 << 20;
};

const Kind kinds[] = {
    { "digits", digits, false, 256 << 10 },
    { "chinese", chinese },
    { "words", words },
    { "hebrewWords", hebrewWords },
    { "hebrewSpaceRun", hebrewSpaceRun },
    { "arabicWords", arabicWords },
    { "alternatingDirections", alternatingDirections },
    { "boldLettersAmongSpaces", boldLettersAmongSpaces, true },
    { "markdownBody", markdownLines, true },
    { "koreanWithoutSpaces", koreanWithoutSpaces, false, 256 << 10 },
    { "thai", thai },
    { "lao", lao, false, 256 << 10 },
    { "khmer", khmer, false, 256 << 10 },
    { "myanmar", myanmar },
    { "devanagari", devanagari },
    { "emojiSequences", emojiSequences },
    { "urls", urls },
};

// Each iteration draws a text not seen before, so that no shaping of an earlier one is reused: the
// editions go on counting across the runs that the benchmark library makes of each benchmark.
int lastEdition = 0;

// Draws the text in a card, wrapped at the card's width, or on lines as long as any (a text of
// fixed width, as a marquee or a sideways scroll has).
void drawLongText(benchmark::State &state, const Kind &kind, bool noWidth)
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
template <typename Wrap> void timeWrapping(benchmark::State &state, const Kind &kind, bool noWidth, Wrap wrap)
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
void wrapInAPlainLayout(benchmark::State &state, const Kind &kind, bool noWidth)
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
void wrapAsThePlayer(benchmark::State &state, const Kind &kind, bool noWidth)
{
    timeWrapping(state, kind, noWidth, [](const QString &text, const QFont &font, double width) {
        const TextMetrics metrics(AttributedText::plain(text), font, false);
        benchmark::DoNotOptimize(metrics.breakLines(width, std::numeric_limits<int>::max()).lines.size());
    });
}

// kind/card or kind/noWidth, drawn by the player and, for text without Markdown, wrapped by the
// player alone and by a plain layout, from 16k to 1M characters.
[[maybe_unused]] const bool registered = [] {
    for (const Kind &kind : kinds) {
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
                ->Range(16 << 10, noWidth ? 1 << 20 : kind.longestPlainAtCard)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
