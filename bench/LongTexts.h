#pragma once

// Long texts of every kind a server sends, each starting with its edition so that no two editions
// share their shaping: digits (one word far wider than its line, broken between graphemes),
// Chinese characters (a break opportunity after each), words, Hebrew words, a Hebrew paragraph
// around one long run of spaces, Arabic words, words of both directions in turn, bold Hebrew
// letters among runs of spaces (a styled run every fourth character), a Markdown body of many
// short styled lines, Korean without spaces (one word: the engine breaks Korean only at spaces),
// Thai (broken by a dictionary), Lao and Khmer (one word each), Myanmar, Hindi words, emoji
// sequences, and addresses and paths; and prose, of which the kept texts' benchmarks draw boards.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vorn::bench {

// Each text starts with its edition, which no earlier text had.
inline QString digits(int length, int edition)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += QChar(char16_t(u'0' + text.size() % 10));
    return text;
}

// `unit` again and again after the edition, cut at `length`.
inline QString repeated(QStringView unit, int length, int edition)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += unit;
    return text.left(length);
}

// Units of `units` (separated by spaces there) in an order that does not repeat soon, joined by
// `separator`, after the edition, cut at `length`.
inline QString shuffled(const char *units, QStringView separator, int length, int edition)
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

inline QString chinese(int length, int edition)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += QChar(char16_t(0x4E00 + (text.size() * 37) % 0x5000));
    return text;
}

// Hangul syllables with no space between them: the engine breaks Korean only at spaces, so the
// whole text is one word.
inline QString koreanWithoutSpaces(int length, int edition)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += QChar(char16_t(0xAC00 + (text.size() * 7919) % 11172));
    return text;
}

// Thai words with no space between them, as Thai is written: the engine breaks them by a
// dictionary.
inline QString thai(int length, int edition)
{
    return shuffled("สวัสดี ครับ ยินดี ต้อนรับ ประเทศ ไทย ภาษา คน กิน ข้าว น้ำ ไป มา ที่ บ้าน "
                    "โรงเรียน หนังสือ เขียน อ่าน พูด",
        {}, length, edition);
}

// Lao, Khmer and Myanmar words with no space between them: the engine has no dictionary for
// them and takes a run as one word (Myanmar breaks between some syllables).
inline QString lao(int length, int edition)
{
    return shuffled("ສະບາຍດີ ພາສາ ລາວ ປະເທດ ຄົນ ກິນ ເຂົ້າ ນ້ຳ", {}, length, edition);
}

inline QString khmer(int length, int edition)
{
    return shuffled("សួស្តី ភាសា ខ្មែរ ប្រទេស កម្ពុជា មនុស្ស", {}, length, edition);
}

inline QString myanmar(int length, int edition)
{
    return shuffled("မင်္ဂလာပါ မြန်မာ ဘာသာ စကား နိုင်ငံ", {}, length, edition);
}

// Hindi words of conjuncts, between spaces.
inline QString devanagari(int length, int edition)
{
    return shuffled("नमस्ते दुनिया क्षत्रिय श्री हिन्दी भाषा प्रधानमंत्री", u" ", length, edition);
}

// Families joined by zero-width joiners, flags, skin tones and faces, with no space between them.
inline QString emojiSequences(int length, int edition)
{
    return shuffled("👩‍👩‍👧 👨‍💻 🏳️‍🌈 🇯🇵 🇫🇷 👍🏽 😀 ❤️",
        {}, length, edition);
}

// Addresses and paths between spaces: breaks after their slashes and before their queries.
inline QString urls(int length, int edition)
{
    return shuffled("https://example.com/path/to/some-file?query=1&b=2#part /usr/local/share/fonts/a_b.ttf "
                    "www.example.org/x-y/z mailto:someone@example.com",
        u" ", length, edition);
}

// Prose of `length` characters: ten words in an order that repeats only every ten words.
inline QString prose(int length, int edition)
{
    static const QString proseWords[] = { QStringLiteral("the"), QStringLiteral("quiet"),
        QStringLiteral("river"), QStringLiteral("walked"), QStringLiteral("night,"), QStringLiteral("slept"),
        QStringLiteral("well"), QStringLiteral("after"), QStringLiteral("a"), QStringLiteral("long") };
    QString text = QString::number(edition);
    for (int i = 0; text.size() < length; ++i)
        text += QLatin1Char(' ') + proseWords[(i * 7 + edition) % std::size(proseWords)];
    return text.left(length);
}

inline QString words(int length, int edition)
{
    return repeated(u" word", length, edition);
}

inline QString hebrewWords(int length, int edition)
{
    return repeated(u" \u05E9\u05DC\u05D5\u05DD", length, edition);
}

// One long run of spaces between two Hebrew words, which the engine lays out on one line.
inline QString hebrewSpaceRun(int length, int edition)
{
    const QString ends = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    return QString::number(edition) + ends + QString(std::max(0, length - 16), QLatin1Char(' ')) + ends;
}

inline QString arabicWords(int length, int edition)
{
    return repeated(
        u" \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", length, edition);
}

// Words of either direction in turn.
inline QString alternatingDirections(int length, int edition)
{
    return repeated(u" word \u05E9\u05DC\u05D5\u05DD", length, edition);
}

// A bold Hebrew letter between runs of three spaces, in Markdown of twice the length, whose text
// is `length` characters: a styled run every fourth character.
inline QString boldLettersAmongSpaces(int length, int edition)
{
    return repeated(u"**\u05D0**   ", 2 * length, edition);
}

inline QString markdownLines(int length, int edition)
{
    return repeated(u"\nA line with a **bold** word and `code`", length, edition);
}

// A kind of long text: how it is made, whether it is Markdown, and whether it is one long word,
// which the engine's own wrapping lays out in a card in time that grows with the square of its
// length.
struct LongTextKind
{
    const char *name;
    QString (*make)(int length, int edition);
    bool markdown = false;
    bool oneLongWord = false;
};

inline constexpr LongTextKind longTextKinds[] = {
    { "digits", digits, false, true },
    { "chinese", chinese },
    { "words", words },
    { "hebrewWords", hebrewWords },
    { "hebrewSpaceRun", hebrewSpaceRun },
    { "arabicWords", arabicWords },
    { "alternatingDirections", alternatingDirections },
    { "boldLettersAmongSpaces", boldLettersAmongSpaces, true },
    { "markdownBody", markdownLines, true },
    { "koreanWithoutSpaces", koreanWithoutSpaces, false, true },
    { "thai", thai },
    { "lao", lao, false, true },
    { "khmer", khmer, false, true },
    { "myanmar", myanmar },
    { "devanagari", devanagari },
    { "emojiSequences", emojiSequences },
    { "urls", urls },
};

} // namespace vorn::bench
