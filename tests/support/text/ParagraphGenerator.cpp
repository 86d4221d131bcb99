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
    switch (bytes.below(20)) {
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
    case 9:
        return QStringLiteral("\t");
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
    case 15: {
        static const QStringList emoji { utf8("\U0001F469\u200D\U0001F469\u200D\U0001F467"),
            utf8("\U0001F44D\U0001F3FD"), utf8("\U0001F1E9\U0001F1EA"), utf8("\U0001F600") };
        return pick(emoji, bytes);
    }
    case 16:
        return utf8("𝐀");
    case 17: {
        static const QStringList separators { utf8("\r"), utf8("\u001C"), utf8("\u001D"), utf8("\u001E"),
            utf8("\u001F"), utf8("\u0085") };
        return pick(separators, bytes);
    }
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
