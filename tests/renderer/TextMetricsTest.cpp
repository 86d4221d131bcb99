#include "renderer/text/TextMetrics.h"

#include "DifferingPixels.h"
#include "Fixtures.h"
#include "ParagraphGenerator.h"
#include "ParagraphSamples.h"
#include "PinnedFont.h"
#include "WrappingExpectations.h"
#include "renderer/text/EngineLayout.h"
#include "renderer/text/InlineMarkdown.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

void expectWrapsAsTheEngine(const AttributedText &paragraph, double width, int maxLines)
{
    expectNoDivergence(WrappingCheck(paragraph, pinnedFont()), width, maxLines);
}

std::vector<QString> lineTexts(const QString &text, double width, int maxLines = noLimit)
{
    const LineBreaks breaks
        = TextMetrics(AttributedText::plain(text), pinnedFont(), false).breakLines(width, maxLines);
    std::vector<QString> lines;
    for (const LineBreaks::Line &line : breaks.lines)
        lines.push_back(text.mid(line.start, line.end - line.start));
    return lines;
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Paragraphs that once broke, ordered or decorated their lines otherwise than the engine's own
// wrapping of the same text: each now matches it line for line and glyph for glyph, draws its ink
// inside its lines and its decorations under its runs.
TEST(TextMetrics, WrapsTheParagraphsThatOncePartedFromTheEngine)
{
    struct Case
    {
        const char *name;
        AttributedText text;
        std::vector<double> widths;
        int maxLines = noLimit;
    };
    const auto plain = [](const char *text) { return AttributedText::plain(utf8(text)); };
    const auto markdown = [](const char *text) { return inlineMarkdown(utf8(text)); };
    const QString run128(128, QLatin1Char(' '));
    const Case cases[] = {
        { "digit groups and a dash", plain("123 456 - 789"), { 60, 30 } },
        { "digit groups in a sentence", plain("Total 1 234 567 items"), { 50, 70, 110 } },
        { "a phone number", plain("Call 555 123 4567 now"), { 45, 90 } },
        { "a price", plain("price: 12 000 EUR"), { 40, 80 } },
        { "Arabic words in brackets and quotes", plain("\"حالك\" [مرحبا] (بالعالم)"), { 90, 60 } },
        { "Hebrew words between tabs", plain("שלום\tעולם\tמה\tשלום\tעולם\tמה\tשלום\tעולם\tמה\t"),
            { 100, 170 } },
        { "an embedding that opens with the other direction", plain("\u202Babc שלום def"),
            { widestLine, 60 } },
        { "a left-to-right embedding inside Hebrew", plain("שלום \u202Aעולם abc\u202C מה"),
            { 90, widestLine } },
        { "embeddings nested past the algorithm's depth",
            AttributedText::plain(QString(130, QChar(0x202B)) + utf8("abc שלום")), { 90, widestLine } },
        { "a joiner before Latin words in a right-to-left paragraph", plain("שלום \u200Dabc def עולם"),
            { widestLine, 70 } },
        { "bold Hebrew letters between runs of spaces", markdown("**א**   **א**   **א**   **א**   **א**   "),
            { widestLine, 40 } },
        { "an underlined run of 200 spaces",
            AttributedText { utf8("abc") + QString(200, QLatin1Char(' ')) + utf8("def"),
                { { 0, 206, false, false, false, false, utf8("u") } } },
            { widestLine } },
        { "a link over runs of spaces between both directions",
            AttributedText { utf8("abc שלום") + run128 + utf8("עולם") + run128 + utf8("def"),
                { { 2, 68, false, false, false, false, utf8("u") } } },
            { widestLine, 300 } },
        { "Arabic words as wide as their line", plain("مرحبا بالعالم"), { 90, 89.6, 91 } },
        { "a space before an unpaired isolate's end", plain("שלום עולם \u2069abc def"), { 70, 110 } },
        { "a carriage return inside an embedding", plain("abc \u202Bשלום\rdef\u202C ghi"),
            { widestLine, 80 } },
        { "an information separator inside an embedding", plain("abc \u202Bשלום\u001Cdef\u202C ghi"),
            { widestLine, 80 } },
        { "soft hyphens where no word fits", plain("re\u00ADport\u00ADing"), { 40, 25, 60 } },
        { "two tabs that end a line", plain("abc\t\tdef"), { 60, 80 } },
        { "Arabic words cut by the line limit", plain("بسمالرحمنالرحيم بسمالرحمن مرحبا"), { 60, 120 }, 1 },
    };
    for (const Case &c : cases) {
        for (const double width : c.widths) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << width);
            expectWrapsAsTheEngine(c.text, width, c.maxLines);
        }
    }
}

// A line that ends in a soft hyphen before white space that a joiner extends shows the hyphen, as
// the engine's line does, in DejaVu (ColourEmojiTest: in a colour emoji font).
TEST(TextMetrics, ShowsTheHyphenBeforeWhiteSpaceThatAJoinerExtendsAsTheEngine)
{
    for (const ParagraphSample &sample : joinedWhiteSamples()) {
        for (const double width : sample.widths) {
            SCOPED_TRACE(::testing::Message() << sample.name << " at " << width);
            expectWrapsAsTheEngine(sample.text, width, noLimit);
        }
    }
}

// The engine breaks after every breakable space, where the line-break rules of a boundary finder
// give no break between groups of digits: a number is split between its digits only when a group
// is wider than the line.
TEST(TextMetrics, BreaksBetweenGroupsOfDigitsAtTheirSpaces)
{
    EXPECT_EQ(
        lineTexts(utf8("123 456 - 789"), 60), (std::vector { utf8("123"), utf8("456 -"), utf8("789") }));
    for (const QString &line : lineTexts(utf8("Total 1 234 567 items"), 45))
        EXPECT_FALSE(line.front().isDigit() && line.size() < 3 && line != utf8("1")) << line.toStdString();
}

// A word cut by "…" is shaped as a text cut short: an Arabic word ends in the form it takes at an
// end, and the "…" stands where the line ends in reading order.
TEST(TextMetrics, ShapesACutWordAsATextCutShort)
{
    const QFont font = pinnedFont();
    const AttributedText text = AttributedText::plain(utf8("بسمالرحمنالرحيم بسمالرحمن مرحبا"));
    const TextMetrics metrics(text, font, false);
    const LineBreaks breaks = metrics.breakLines(80, 1);
    ASSERT_TRUE(breaks.truncated);
    const LineBreaks::Line &line = breaks.lines.front();
    ASSERT_GT(line.end, line.start);
    EXPECT_LE(line.width, 80);

    QTextLayout alone(text.text.mid(line.start, line.end - line.start), font, referenceDevice());
    const QTextLine shaped = layOutOnOneLine(alone, Qt::RightToLeft);
    QList<quint32> expected;
    for (const QGlyphRun &run : shaped.glyphRuns())
        expected += run.glyphIndexes();
    QList<quint32> drawn;
    const std::vector<std::vector<PlacedRun>> glyphs = metrics.glyphRuns(breaks);
    for (const PlacedRun &run : glyphs.front())
        drawn += run.run.glyphIndexes();
    // The "…" comes first, on the left.
    ASSERT_EQ(drawn.size(), expected.size() + 1);
    EXPECT_EQ(drawn.mid(1), expected);
}

// Where a paragraph's runs split by fallback fonts follow a soft hyphen the engine hides, its
// glyph runs move them by the hyphen's advance; its painter does not, and neither does a line of
// the player's.
TEST(TextMetrics, DrawsTheRunsOfOneItemWhereTheEnginesPainterDoes)
{
    const QFont font = pinnedFont();
    const QString texts[] = { utf8("Call\u00ADme (test) items\u00ADthe 𝐀 done and more words"),
        utf8("re\u00ADport𝐀ing 𝐀 word\u00ADwise 𝐀𝐀 end"), utf8("Plain words that wrap over lines") };
    for (const QString &text : texts) {
        const AttributedText paragraph = AttributedText::plain(text);
        const TextMetrics metrics(paragraph, font, false);
        for (const double width : { 120.0, widestLine }) {
            SCOPED_TRACE(::testing::Message() << text.toStdString() << " at " << width);
            const LineBreaks breaks = metrics.breakLines(width, noLimit);
            const std::vector<std::vector<PlacedRun>> glyphs = metrics.glyphRuns(breaks);
            QTextLayout engine(text, font, referenceDevice());
            setSpans(engine, paragraph, false);
            engine.setTextOption(
                engineOption(paragraphDirection(text), QTextOption::WrapAtWordBoundaryOrAnywhere));
            engine.beginLayout();
            for (QTextLine line = engine.createLine(); line.isValid(); line = engine.createLine()) {
                line.setLineWidth(width);
                line.setLeadingIncluded(true);
            }
            engine.endLayout();
            ASSERT_EQ(int(glyphs.size()), engine.lineCount());
            // The last line first, as the player takes them (see WrappedParagraph).
            for (int i = engine.lineCount() - 1; i >= 0; --i) {
                QImage ours(640, 40, QImage::Format_ARGB32_Premultiplied), theirs = ours;
                ours.fill(Qt::white);
                theirs.fill(Qt::white);
                {
                    QPainter painter(&ours);
                    for (const PlacedRun &run : glyphs[std::size_t(i)])
                        painter.drawGlyphRun(run.offset, run.run);
                }
                {
                    QPainter painter(&theirs);
                    const QTextLine line = engine.lineAt(i);
                    line.draw(
                        &painter, QPointF(-line.naturalTextRect().left(), metrics.ascent() - line.ascent()));
                }
                EXPECT_EQ(differingPixels(ours, theirs, 8), 0) << "line " << i;
            }
        }
    }
}

// The paragraphs of both directions that the wrapping was first checked on, at their widths, with
// and without a line limit.
TEST(TextMetrics, WrapsParagraphsOfBothDirectionsAsTheEngine)
{
    for (const ParagraphSample &sample : directionSamples()) {
        for (const double width : sample.widths) {
            for (const int maxLines : { 2, noLimit }) {
                SCOPED_TRACE(
                    ::testing::Message() << sample.name << " at " << width << ", " << maxLines << " lines");
                expectWrapsAsTheEngine(sample.text, width, maxLines);
            }
        }
    }
}

// A word far wider than its line fills line after line, a grapheme at a time, as the engine breaks
// it, whatever its script and at any width; the engine is only spared measuring it whole for each.
TEST(TextMetrics, BreaksAWordWiderThanManyLinesAsTheEngine)
{
    const QString digits = QString(utf8("0123456789")).repeated(150);
    const QString arabic = QString(utf8("بسمالرحمن")).repeated(120);
    const QString emoji = QString(utf8("\U0001F469\u200D\U0001F469\u200D\U0001F467\U0001F600")).repeated(60);
    const AttributedText texts[] = {
        AttributedText::plain(utf8("Call ") + digits + utf8(" now ") + digits),
        AttributedText::plain(arabic + utf8(" مرحبا ") + arabic),
        AttributedText::plain(emoji + utf8(" ok")),
        AttributedText { digits + digits, { { 700, 900, true, false, false, false, {} } } },
    };
    for (const AttributedText &text : texts) {
        for (const double width : { 0.0, 9.0, 120.0, 312.0 }) {
            for (const int maxLines : { 3, noLimit }) {
                SCOPED_TRACE(::testing::Message()
                    << text.text.left(8).toStdString() << " at " << width << ", " << maxLines << " lines");
                expectWrapsAsTheEngine(text, width, maxLines);
            }
        }
    }
}

namespace {

// The spans of a paragraph read from a fixture: start, length and style of each.
std::vector<TextSpan> spansOf(const JSONValue &spans)
{
    std::vector<TextSpan> read;
    for (std::size_t i = 0; spans.at(i).isObject(); ++i) {
        const JSONValue &span = spans.at(i);
        TextSpan styled;
        styled.start = int(span[QStringLiteral("start")].integer().value_or(0));
        styled.length = int(span[QStringLiteral("length")].integer().value_or(0));
        const QString style = span[QStringLiteral("style")].string().value_or(QString());
        styled.strong = style == QLatin1String("strong");
        styled.emphasis = style == QLatin1String("emphasis");
        styled.code = style == QLatin1String("code");
        styled.strikethrough = style == QLatin1String("strikethrough");
        if (style == QLatin1String("link"))
            styled.link = QStringLiteral("u");
        read.push_back(styled);
    }
    return read;
}

} // namespace

// Generated paragraphs that once parted from the engine, as an earlier generator made them, at the
// widths and limits they were laid out at (0 lines: no limit; no width: unbounded).
TEST(TextMetrics, WrapsTheGeneratedParagraphsThatOncePartedAsTheEngine)
{
    const JSONValue paragraphs = vorn::test::fixture(QStringLiteral("parted-paragraphs.json"));
    ASSERT_TRUE(paragraphs.isArray());
    for (std::size_t p = 0; paragraphs.at(p).isObject(); ++p) {
        const JSONValue &paragraph = paragraphs.at(p);
        const AttributedText text { paragraph[QStringLiteral("text")].string().value_or(QString()),
            spansOf(paragraph[QStringLiteral("spans")]) };
        const WrappingCheck check(text, pinnedFont());
        const JSONValue &offers = paragraph[QStringLiteral("offers")];
        for (std::size_t o = 0; offers.at(o).isArray(); ++o) {
            const double width
                = offers.at(o).at(0).number().value_or(std::numeric_limits<double>::infinity());
            const int limit = int(offers.at(o).at(1).integer().value_or(0));
            SCOPED_TRACE(::testing::Message()
                << "seed " << paragraph[QStringLiteral("seed")].integer().value_or(0) << " at " << width);
            expectNoDivergence(check, width, limit > 0 ? limit : noLimit);
        }
    }
}

namespace {

// Generated paragraphs in shards, each a process of its own.
class GeneratedParagraphs : public ::testing::TestWithParam<int>
{
};

constexpr int seedsPerShard = 300;

} // namespace

// Paragraphs put together from pieces that move lines about, each laid out at several widths and
// line limits, wrap, measure, draw and decorate as the engine's own wrapping of the same text.
TEST_P(GeneratedParagraphs, WrapAsTheEngine)
{
    const QFont font = pinnedFont();
    for (int seed = GetParam() * seedsPerShard; seed < (GetParam() + 1) * seedsPerShard; ++seed) {
        const QByteArray bytes = seedBytes(std::uint64_t(seed));
        ByteSource source(bytes);
        const AttributedText paragraph = generatedParagraph(source);
        const WrappingCheck check(paragraph, font);
        for (const WrapOffer &offer : wrapOffers(source, naturalWidth(paragraph, font))) {
            const std::vector<QString> divergences = check.divergences(offer.width, offer.maxLines);
            if (divergences.empty())
                continue;
            ADD_FAILURE() << "seed " << seed << " at " << offer.width << ", " << offer.maxLines
                          << " lines: " << divergences.front().toStdString() << " (" << divergences.size()
                          << " in all)";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedParagraphs, ::testing::Range(0, 10));
