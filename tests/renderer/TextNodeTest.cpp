#include "renderer/node/TextNode.h"

#include "PinnedFont.h"
#include "renderer/Renderer.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog again and again");

std::shared_ptr<const ShapedText> laidOut(const View &text)
{
    return static_cast<TextNode *>(text.node())->shapedInFrame();
}

} // namespace

TEST(TextNode, IdealSizeIsOneLinePerParagraph)
{
    const View text = Text(QStringLiteral("First\nSecond line"));
    layoutView(text.fixedSize(), { 500, 500 }, pinnedEnvironment());
    EXPECT_NEAR(text.frame().width(), textWidth(QStringLiteral("Second line")), 0.01);
    EXPECT_NEAR(text.frame().height(), 2 * lineHeight(), 0.01);
}

TEST(TextNode, WrapsAtWordsToTheOfferedWidth)
{
    const View text = Text(sentence);
    layoutView(text, { 150, 500 }, pinnedEnvironment());
    const auto shaped = laidOut(text);
    ASSERT_GT(shaped->lineCount(), 2);
    EXPECT_LE(text.frame().width(), 150);
    EXPECT_FALSE(shaped->isTruncated());
    EXPECT_TRUE(
        shaped->lineText(0).endsWith(QLatin1Char(' ')) || shaped->lineText(0).endsWith(QLatin1Char('n')))
        << shaped->lineText(0).toStdString();
    EXPECT_NEAR(text.frame().height(), shaped->lineCount() * lineHeight(), 0.01);
}

TEST(TextNode, LineLimitCutsTheLastLineWithAnEllipsis)
{
    struct Case
    {
        std::optional<int> limit;
        double width;
        int lines;
        bool truncated;
    };
    const Case cases[] = {
        { 1, 150, 1, true }, { 2, 150, 2, true }, { 2, 2000, 1, false }, // fits on one line: nothing to cut
        { 0, 150, 1, true }, // a limit below 1 still shows one line
    };
    for (const Case &c : cases) {
        const View text = Text(sentence);
        layoutView(text.lineLimit(c.limit), { c.width, 500 }, pinnedEnvironment());
        const auto shaped = laidOut(text);
        EXPECT_EQ(shaped->lineCount(), c.lines);
        EXPECT_EQ(shaped->isTruncated(), c.truncated);
        EXPECT_EQ(shaped->lineText(c.lines - 1).endsWith(QChar(0x2026)), c.truncated);
        EXPECT_LE(text.frame().width(), c.width);
        EXPECT_NEAR(text.frame().height(), c.lines * lineHeight(), 0.01);
    }
}

TEST(TextNode, ALineBreakBeyondTheLimitStillShowsTheEllipsis)
{
    const View text = Text(QStringLiteral("Short\nhidden"));
    layoutView(text.lineLimit(1), { 500, 500 }, pinnedEnvironment());
    const auto shaped = laidOut(text);
    ASSERT_EQ(shaped->lineCount(), 1);
    EXPECT_TRUE(shaped->isTruncated());
    EXPECT_EQ(shaped->lineText(0), QStringLiteral("Short") + QChar(0x2026));
}

TEST(TextNode, TheOfferedHeightLimitsTheLines)
{
    const View text = Text(sentence);
    layoutView(text.frame(150.0, 2.5 * lineHeight()), { 500, 500 }, pinnedEnvironment());
    const auto shaped = laidOut(text);
    EXPECT_EQ(shaped->lineCount(), 2);
    EXPECT_TRUE(shaped->isTruncated());
}

TEST(TextNode, FirstBaselineIsTheAscentOfTheFirstLine)
{
    const View text = Text(sentence);
    const View root
        = HStack({ Text(QStringLiteral("x")).font(Font::system(40)), text.frame(100.0, std::nullopt) })
              .alignment(VerticalAlignment::FirstTextBaseline);
    layoutView(root, { 500, 500 }, pinnedEnvironment());
    FontFamilies families;
    families.defaultFamily = pinnedFamily();
    const double big = QFontMetricsF(toQFont(Font::system(40), families), referenceDevice()).ascent();
    const double body = QFontMetricsF(toQFont(Font::system(17), families), referenceDevice()).ascent();
    EXPECT_NEAR(text.frame().top() + body, root.frame().top() + big, 0.01);
}

TEST(TextNode, MinimumScaleFactorShrinksTheFontBeforeCutting)
{
    const QString number = QStringLiteral("12,345,678");
    const double full = textWidth(number, 26);
    struct Case
    {
        double width;
        bool truncated;
        double height; // in lines of 26 points
    };
    const Case cases[] = {
        { full + 1, false, 1 }, // fits: full size
        { full * 0.8, false, 0.8 }, // shrinks to fit
        { full * 0.4, true, 0.6 }, // shrinks to the minimum, then cuts
    };
    for (const Case &c : cases) {
        const View text = Text(number);
        layoutView(text.font(Font::system(26)).lineLimit(1).minimumScaleFactor(0.6), { c.width, 100 },
            pinnedEnvironment());
        const auto shaped = laidOut(text);
        EXPECT_EQ(shaped->isTruncated(), c.truncated) << c.width;
        EXPECT_LE(text.frame().width(), c.width + 0.01);
        EXPECT_NEAR(text.frame().height(), c.height * lineHeight(26), 0.15 * lineHeight(26)) << c.width;
    }
}

TEST(TextNode, PlainTextKeepsMarkupCharactersAsWritten)
{
    const QString samples[] = {
        QStringLiteral("**bold** _soft_ `code` [a](b)"),
        QStringLiteral("<b>tag</b> &amp; &lt;"),
        QStringLiteral("# not a heading"),
        QStringLiteral("Save && quit"),
    };
    for (const QString &sample : samples) {
        const View text = Text(sample);
        layoutView(text.fixedSize(), { 2000, 100 }, pinnedEnvironment());
        const auto shaped = laidOut(text);
        ASSERT_EQ(shaped->lineCount(), 1);
        EXPECT_EQ(shaped->lineText(0), sample);
        EXPECT_NEAR(text.frame().width(), textWidth(sample), 0.01) << sample.toStdString();
    }
}

TEST(TextNode, ACutLineDrawsItsEllipsisAfterTheKeptText)
{
    const View text = Text(sentence);
    const View root = text.lineLimit(1)
                          .foregroundStyle(AppearanceColor(Qt::black))
                          .frame(120.0, 40.0, Alignment::topLeading());
    const QImage image = renderImage(root, { 120, 40 }, pinnedEnvironment(), 1, Qt::white);
    const auto shaped = laidOut(text);
    ASSERT_TRUE(shaped->isTruncated());
    const double kept = textWidth(shaped->lineText(0).chopped(1));
    const double ellipsis = textWidth(QString(QChar(0x2026)));
    // Ink in the ellipsis's box, on the lower half of the line where its dots sit.
    int ink = 0;
    for (int x = int(kept) + 1; x < int(kept + ellipsis); ++x) {
        for (int y = int(lineHeight() / 2); y < int(lineHeight()); ++y)
            ink += image.pixelColor(x, y).lightness() < 128;
    }
    EXPECT_GT(ink, 0);
    // Nothing is drawn past it.
    for (int x = int(kept + ellipsis) + 2; x < 120; ++x) {
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
}

TEST(TextNode, LineBreaksAskedAgainAnswerAsTheFirstTime)
{
    FontFamilies families;
    families.defaultFamily = pinnedFamily();
    const QFont font = toQFont(Font::system(17), families);
    const AttributedText text = AttributedText::plain(sentence);
    const TextMetrics asked(text, font, false);
    // More offers than the metrics keep, then each again: widths and limits both tell apart.
    const std::vector<std::pair<double, int>> offers { { 150, 100 }, { 150, 1 }, { 150, 2 }, { 90, 100 },
        { 90, 3 }, { 300, 100 }, { 300, 1 }, { 0, 100 }, { unbounded, 100 }, { 60, 2 } };
    for (int round = 0; round < 2; ++round) {
        for (const auto &[width, lines] : offers) {
            const LineBreaks fresh = TextMetrics(text, font, false).breakLines(width, lines);
            const LineBreaks again = asked.breakLines(width, lines);
            ASSERT_EQ(again.lines.size(), fresh.lines.size()) << width << " " << lines;
            EXPECT_EQ(again.truncated, fresh.truncated) << width << " " << lines;
            for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
                EXPECT_EQ(again.lines[i].start, fresh.lines[i].start);
                EXPECT_EQ(again.lines[i].end, fresh.lines[i].end);
                EXPECT_EQ(again.lines[i].width, fresh.lines[i].width);
            }
        }
    }
}

TEST(TextNode, AtZeroWidthTakesALineAGraphemeUpToItsLimit)
{
    FontFamilies families;
    families.defaultFamily = pinnedFamily();
    const QString word = QStringLiteral("Wide words");
    const int everyLine = int(TextMetrics(AttributedText::plain(word), toQFont(Font::system(17), families), false)
                                  .breakLines(0, std::numeric_limits<int>::max())
                                  .lines.size());
    ASSERT_GT(everyLine, 5);
    for (const std::optional<int> limit : { std::optional<int>(1), std::optional<int>(2),
             std::optional<int>(everyLine), std::optional<int>(everyLine + 3), std::optional<int>() }) {
        TextView text = Text(word);
        const View limited = limit ? text.lineLimit(*limit) : View(text);
        const LayoutPass pass = LayoutPass::next();
        limited.node()->resolve(std::make_shared<const Environment>(pinnedEnvironment()), pass);
        const QSizeF size = limited.node()->measure({ 0.0, std::nullopt }, pass);
        EXPECT_NEAR(size.height(), std::min(everyLine, limit.value_or(everyLine)) * lineHeight(), 0.01)
            << limit.value_or(-1);
    }
}

// A word of 64,000 digits, as a pasted number or token may be, breaks between its graphemes into
// lines that each fill the box without passing it.
TEST(TextNode, AWordOfManyLinesBreaksIntoLinesThatFillTheBox)
{
    QString digits;
    for (int i = 0; i < 64'000; ++i)
        digits += QChar(char16_t(u'0' + i % 10));
    const View text = Text(digits);
    layoutView(text, { 150, 1.0e7 }, pinnedEnvironment());
    const auto shaped = laidOut(text);
    ASSERT_GT(shaped->lineCount(), 4'000);
    EXPECT_FALSE(shaped->isTruncated());
    EXPECT_LE(text.frame().width(), 150);
    QString joined;
    for (int i = 0; i < shaped->lineCount(); ++i) {
        const QString line = shaped->lineText(i);
        ASSERT_LE(textWidth(line), 150) << i;
        if (i + 1 < shaped->lineCount()) {
            ASSERT_GT(textWidth(line + shaped->lineText(i + 1).front()), 150) << i;
        }
        joined += line;
    }
    EXPECT_EQ(joined, digits);
}

// Right-to-left text wraps to its box like any other and is drawn inside its frame.
TEST(TextNode, RightToLeftTextWrapsAndDrawsInsideItsFrame)
{
    const QString hebrew = QString::fromUtf8("שלום עולם מה שלומך היום ").repeated(4).trimmed();
    const View text = Text(hebrew);
    const View root
        = text.foregroundStyle(AppearanceColor(Qt::black)).frame(150.0, 200.0, Alignment::topLeading());
    const QImage image = renderImage(root, { 300, 200 }, pinnedEnvironment(), 1, Qt::white);
    const auto shaped = laidOut(text);
    ASSERT_GT(shaped->lineCount(), 2);
    EXPECT_LE(text.frame().width(), 150);
    EXPECT_GT(text.frame().width(), 100);
    for (int i = 0; i < shaped->lineCount(); ++i) {
        int ink = 0;
        for (int y = int(i * lineHeight()); y < int((i + 1) * lineHeight()); ++y) {
            for (int x = 0; x < 300; ++x) {
                const bool inked = image.pixelColor(x, y).lightness() < 128;
                ink += inked;
                ASSERT_FALSE(inked && x > text.frame().right() + 1) << x << "," << y;
            }
        }
        EXPECT_GT(ink, 0) << i;
    }
}
