#include "ParagraphGenerator.h"

#include <QStringList>
#include <limits>
#include <random>

namespace vorn::testing {

// Bytes are read in the order of the statements that read them, never two in one expression,
// whose order the compiler chooses: a finding of the fuzzer reads alike in the tests.

namespace {

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

const QStringList &latinWords()
{
    static const QStringList words { utf8("word"), utf8("Office"), utf8("affluent"), utf8("AVAST"),
        utf8("To"), utf8("Wa"), utf8("reporting"), utf8("the"), utf8("fi"), utf8("x"), utf8("items"),
        utf8("Call"), utf8("now"), utf8("price:"), utf8("Total"), utf8("(test)"), utf8("\"quoted\"") };
    return words;
}

const QStringList &hebrewWords()
{
    static const QStringList words { utf8("שלום"), utf8("עולם"), utf8("מה"), utf8("שלומך"), utf8("בְּרֵאשִׁית"),
        utf8("א"), utf8("[מרחב]") };
    return words;
}

const QStringList &arabicWords()
{
    static const QStringList words { utf8("مرحبا"), utf8("بالعالم"), utf8("حالك"), utf8("لا"), utf8("إله"),
        utf8("مُحَمَّدٌ"), utf8("بسمالرحمنالرحيم"), utf8("\"حالك\""), utf8("(بالعالم)"), utf8("[مرحبا]"),
        utf8("؟") };
    return words;
}

// The explicit formatting characters: LRE, RLE, LRO, RLO, PDF, LRI, RLI, FSI, PDI, LRM, RLM, ALM.
const QString formattingCharacters
    = utf8("\u202A\u202B\u202D\u202E\u202C\u2066\u2067\u2068\u2069\u200E\u200F\u061C");

QString pick(const QStringList &list, ByteSource &bytes)
{
    return list.at(bytes.below(int(list.size())));
}

// Words of scripts written without spaces between them, whose lines break by a dictionary (Thai,
// Lao, Khmer, Myanmar) or between any two characters but around punctuation (Chinese, Japanese),
// and Korean, whose lines break at spaces alone. Where no font of the machine has them, the engine
// falls back to the empty glyph of the paragraph's font or to a box of no font.
const QStringList &koreanWords()
{
    static const QStringList words { utf8("한국어"), utf8("안녕하세요"), utf8("대한민국"), utf8("서울특별시"),
        utf8("가나다라마바사"), utf8("했습니다."), utf8("(괄호)") };
    return words;
}

const QStringList &southeastAsianWords()
{
    static const QStringList words { utf8("ภาษาไทย"), utf8("สวัสดีครับ"), utf8("กรุงเทพมหานคร"), utf8("ผู้ใหญ่"),
        utf8("ພາສາລາວ"), utf8("ສະບາຍດີ"), utf8("ປະເທດລາວ"), utf8("ភាសាខ្មែរ"), utf8("ខ្ញុំស្រឡាញ់"),
        utf8("ព្រះរាជាណាចក្រ"), utf8("မြန်မာစာ"), utf8("မင်္ဂလာပါ"), utf8("ကျေးဇူးတင်ပါတယ်") };
    return words;
}

// Conjuncts: consonants joined by a virama into one cluster, and vowel signs placed before their
// consonant.
const QStringList &devanagariWords()
{
    static const QStringList words { utf8("क्षत्रिय"), utf8("हिन्दी"), utf8("संस्कृतम्"), utf8("द्वार"), utf8("श्री"),
        utf8("प्रज्ञा"), utf8("स्त्री"), utf8("नमस्ते।") };
    return words;
}

// With the punctuation that may not start a line, or not end one.
const QStringList &chineseAndJapaneseWords()
{
    static const QStringList words { utf8("中文"), utf8("你好，世界。"), utf8("「引用」"), utf8("（括号）"),
        utf8("《书名》"), utf8("汉字、标点！"), utf8("日本語"), utf8("こんにちは、世界。"),
        utf8("カタカナ・ひらがな"), utf8("「東京」"), utf8("ありがとうございます！"), utf8("ちょっと"),
        utf8("ー"), utf8("……") };
    return words;
}

// Sequences joined into one glyph where a font has it: joiners, skin tones, flags side by side, a
// subdivision's tags, presentation selectors and keycaps.
const QStringList &emojiSequences()
{
    static const QStringList sequences { utf8("\U0001F469\u200D\U0001F469\u200D\U0001F467"),
        utf8("\U0001F44D\U0001F3FD"), utf8("\U0001F1E9\U0001F1EA"), utf8("\U0001F600"),
        utf8("\U0001F1EF\U0001F1F5\U0001F1F0\U0001F1F7"), utf8("\U0001F3F3\uFE0F\u200D\U0001F308"),
        utf8("\U0001F468\u200D\U0001F4BB"), utf8("\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1"),
        utf8("\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"), utf8("\u2764\uFE0F"),
        utf8("1\uFE0F\u20E3"), utf8("\U0001F970") };
    return sequences;
}

// Long runs without spaces that break at their slashes, dots and other punctuation.
const QStringList &urlsAndPaths()
{
    static const QStringList texts { utf8("https://example.com/path/to/page?query=1&x=y#frag"),
        utf8("www.example.org"), utf8("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
        utf8("C:\\Program Files\\Vorn\\player.exe"), utf8("user@example.com"), utf8("~/docs/a_b-c.txt"),
        utf8("https://例え.jp/パス/ページ"), utf8("http://[::1]:8080/api/v1/") };
    return texts;
}

// Words of one list, `count` of them, joined by `separator`.
QString wordRun(const QStringList &words, ByteSource &bytes, const QString &separator)
{
    const int count = 1 + bytes.below(bytes.below(8) == 0 ? 40 : 6);
    QString run;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            run += separator;
        run += pick(words, bytes);
    }
    return run;
}

QString digitGroup(ByteSource &bytes, bool arabicIndic)
{
    const char16_t zero = arabicIndic ? u'\u0660' : u'0';
    QString group;
    const int length = 1 + bytes.below(bytes.below(8) == 0 ? 300 : 6);
    for (int i = 0; i < length; ++i)
        group += QChar(char16_t(zero + bytes.below(10)));
    return group;
}

// Digits in groups with what goes between and around them: "1 234 567", "12,000", "555-1234",
// "€ 12", "45 %".
QString number(ByteSource &bytes)
{
    static const QStringList between { utf8(" "), utf8(","), utf8("."), utf8("-"), utf8(" - "),
        utf8("\u00A0"), utf8("\u066B"), utf8("\u066C"), utf8("/") };
    static const QStringList around { utf8(""), utf8("€"), utf8("$"), utf8("%"), utf8(" %"), utf8("EUR "),
        utf8("+"), utf8("\u066A") };
    const bool arabicIndic = bytes.below(3) == 0;
    QString text = around.at(bytes.below(int(around.size())));
    const int groups = 1 + bytes.below(4);
    for (int i = 0; i < groups; ++i) {
        if (i > 0)
            text += between.at(bytes.below(int(between.size())));
        text += digitGroup(bytes, arabicIndic);
    }
    return text + around.at(bytes.below(int(around.size())));
}

QString spaces(ByteSource &bytes)
{
    static const int lengths[] = { 1, 3, 63, 64, 65, 200 };
    static const char16_t kinds[] = { u' ', u' ', u' ', u'\u3000', u'\u2003', u'\u00A0' };
    const int length = lengths[bytes.below(6)];
    return QString(length, QChar(kinds[bytes.below(6)]));
}

// A word of 63 to 900 characters with a soft hyphen after every tenth letter: it fills lines
// between hidden hyphens, and shows the one it breaks at. Most are shorter than 123 characters,
// for at no width every letter of a word is a line of its own.
QString softHyphenatedWord(ByteSource &bytes)
{
    const QString tenLetters = QStringLiteral("abcdefghij") + QChar(0x00AD);
    const int length = 63 + bytes.below(bytes.below(4) == 0 ? 900 - 63 + 1 : 60);
    return tenLetters.repeated(length / int(tenLetters.size()) + 1).left(length);
}

QString formatting(ByteSource &bytes)
{
    switch (bytes.below(8)) {
    case 0: // nested past the algorithm's depth of 125
        return QString(130, QChar(u'\u202B'));
    case 1: { // a short nest, closed or not
        const QChar opener = formattingCharacters.at(bytes.below(4));
        return QString(1 + bytes.below(4), opener);
    }
    default:
        return QString(formattingCharacters.at(bytes.below(int(formattingCharacters.size()))));
    }
}

QString piece(ByteSource &bytes)
{
    switch (bytes.below(27)) {
    case 0:
    case 1:
        return pick(latinWords(), bytes);
    case 2:
    case 3:
        return pick(hebrewWords(), bytes);
    case 4:
    case 5:
        return pick(arabicWords(), bytes);
    case 6:
    case 7:
        return number(bytes);
    case 8:
        return spaces(bytes);
    case 9: // a tab sets what follows it from a stop, where the pen stands
        return QStringLiteral("\t") + (bytes.below(2) == 0 ? softHyphenatedWord(bytes) : QString());
    case 10: {
        const QString before = pick(latinWords(), bytes);
        return before + QChar(0x00AD) + pick(latinWords(), bytes).toLower();
    }
    case 11:
    case 12:
        return formatting(bytes);
    case 13:
        return QString(QChar(bytes.below(2) == 0 ? u'\u200D' : u'\u200C'));
    case 14: { // combining marks on a letter
        static const QStringList marks { utf8("\u0301"), utf8("\u0308"), utf8("\u0323\u0302"), utf8("\u05B0"),
            utf8("\u064E\u0651") };
        const QString base = pick(latinWords(), bytes).left(1);
        return base + pick(marks, bytes);
    }
    case 15:
        return pick(emojiSequences(), bytes);
    case 16:
        return utf8("𝐀");
    case 17: {
        static const QStringList separators { utf8("\r"), utf8("\u001C"), utf8("\u001D"), utf8("\u001E"),
            utf8("\u001F"), utf8("\u0085") };
        return pick(separators, bytes);
    }
    case 18: // with and without spaces
        return wordRun(koreanWords(), bytes, bytes.below(2) == 0 ? QString() : QStringLiteral(" "));
    case 19:
        return wordRun(southeastAsianWords(), bytes, QString());
    case 20:
        return wordRun(devanagariWords(), bytes, QStringLiteral(" "));
    case 21:
        return wordRun(chineseAndJapaneseWords(), bytes, QString());
    case 22:
        return wordRun(emojiSequences(), bytes, QString());
    case 23:
        return pick(urlsAndPaths(), bytes);
    case 24:
        return softHyphenatedWord(bytes);
    default:
        return QStringLiteral(" ");
    }
}

} // namespace

AttributedText generatedParagraph(ByteSource &bytes)
{
    AttributedText paragraph;
    const int pieces = 1 + bytes.below(28);
    for (int i = 0; i < pieces; ++i) {
        paragraph.text += piece(bytes);
        if (bytes.below(3) > 0)
            paragraph.text += QLatin1Char(' ');
    }
    const int length = int(paragraph.text.size());
    const int spans = bytes.below(4);
    for (int i = 0; i < spans && length > 0; ++i) {
        TextSpan span;
        span.start = bytes.below(length);
        span.length = 1 + bytes.below(std::min(length - span.start, 1 + bytes.below(40)));
        switch (bytes.below(5)) {
        case 0:
            span.strong = true;
            break;
        case 1:
            span.emphasis = true;
            break;
        case 2:
            span.code = true;
            break;
        case 3:
            span.link = QStringLiteral("u");
            break;
        default:
            span.strikethrough = true;
            break;
        }
        // Spans of inline Markdown neither overlap nor go out of order.
        if (paragraph.spans.empty()
            || paragraph.spans.back().start + paragraph.spans.back().length <= span.start)
            paragraph.spans.push_back(span);
    }
    return paragraph;
}

QByteArray seedBytes(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    QByteArray bytes(512, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

std::vector<WrapOffer> wrapOffers(ByteSource &bytes, double naturalWidth)
{
    constexpr int noLimit = std::numeric_limits<int>::max();
    const int limit = 1 + bytes.below(3);
    return {
        { 0, noLimit },
        { double(1 + bytes.below(60)), noLimit },
        { double(40 + bytes.below(400)) / 2, bytes.below(2) == 0 ? limit : noLimit },
        { double(60 + bytes.below(400)), noLimit },
        { double(60 + bytes.below(400)), limit },
        // About as wide as the paragraph on one line, where the last glyph's ink decides.
        { naturalWidth + double(bytes.below(600)) / 100 - 3, noLimit },
        { std::numeric_limits<double>::infinity(), noLimit },
    };
}

} // namespace vorn::testing
