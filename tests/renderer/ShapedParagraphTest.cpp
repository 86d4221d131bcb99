#include "renderer/text/ShapedParagraph.h"

#include "DirectionSamples.h"
#include "OneLineLayout.h"
#include "PinnedFont.h"
#include "WrappedLayout.h"
#include "renderer/text/InlineMarkdown.h"

#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Runs that go on in the same font and style joined into one, so that runs cut in other places
// compare equal when they put the same glyphs in the same places.
std::vector<PlacedRun> joined(const std::vector<PlacedRun> &runs)
{
    std::vector<PlacedRun> whole;
    for (const PlacedRun &run : runs) {
        if (!whole.empty() && continuesRun(whole.back(), run))
            appendRun(whole.back(), run);
        else
            whole.push_back(run);
    }
    return whole;
}

void expectSameGlyphs(const std::vector<PlacedRun> &actual, const std::vector<PlacedRun> &expected)
{
    const std::vector<PlacedRun> left = joined(actual), right = joined(expected);
    ASSERT_EQ(left.size(), right.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].offset, right[i].offset) << i;
        EXPECT_EQ(left[i].width, right[i].width) << i;
        EXPECT_EQ(left[i].strikeOut, right[i].strikeOut) << i;
        EXPECT_EQ(left[i].underline, right[i].underline) << i;
        EXPECT_EQ(left[i].run.glyphIndexes(), right[i].run.glyphIndexes()) << i;
        EXPECT_EQ(left[i].run.positions(), right[i].run.positions()) << i;
        EXPECT_EQ(left[i].run.rawFont(), right[i].run.rawFont()) << i;
    }
}

std::vector<int> graphemeBoundaries(const QString &text)
{
    std::vector<int> boundaries { 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        boundaries.push_back(int(at));
    return boundaries;
}

struct Sample
{
    const char *name;
    AttributedText text;
    bool strikethrough = false;
};

// Paragraphs long enough for several of the short lines the engine is asked about, with what
// moves glyphs: kerning, ligatures, combining marks, emoji sequences, other scripts and fonts,
// tabs, runs of spaces and the styles of Markdown.
std::vector<Sample> leftToRightSamples()
{
    const auto repeated = [](const char *unit, int times) {
        return AttributedText::plain(QString::fromUtf8(unit).repeated(times));
    };
    return {
        { "kerning and ligatures", repeated("Office affluent AVAST To Wa fi fl ffi ffl. ", 24) },
        { "combining marks", repeated("e\u0301a\u0308o\u0323\u0302 x\u0301\u0301\u0301y ", 60) },
        { "emoji",
            repeated(
                "\U0001F469\u200D\U0001F469\u200D\U0001F467 ok \U0001F44D\U0001F3FD \U0001F1E9\U0001F1EA ",
                60) },
        { "Chinese", repeated("中文字符测试，你好世界。abc ", 50) },
        { "digits", repeated("0123456789", 120) },
        { "scripts", repeated("Alpha Ωμέγα Кириллица 123 ", 40) },
        { "tabs", repeated("a\tbbbbb\tccc\t\td WWWWWWW\t", 40) },
        { "spaces", repeated("   lead and     inner spaces  ", 40) },
        { "Markdown",
            inlineMarkdown(QStringLiteral("Some **bold** and _soft_ words, `code()` here, ~~gone~~ and "
                                          "[a link](https://example.com) to fill the lines. ")
                               .repeated(12)) },
        { "struck through", repeated("All of it struck through, fi ffl. ", 30), true },
    };
}

} // namespace

// Every pen position and every glyph of a paragraph are those of the paragraph on one line, to
// the last bit, wherever the short lines of the engine cut it; so are those of its lines without
// tabs.
TEST(ShapedParagraph, PlacesEverythingAsTheParagraphOnOneLine)
{
    const QFont font = pinnedFont();
    for (const Sample &sample : leftToRightSamples()) {
        SCOPED_TRACE(sample.name);
        ASSERT_GT(sample.text.text.size(), 600);
        const ShapedParagraph shaped(sample.text, font, sample.strikethrough);
        const OneLineLayout reference(sample.text, font, sample.strikethrough);
        EXPECT_EQ(shaped.ascent(), reference.line.ascent());
        EXPECT_EQ(shaped.height(), reference.line.height());
        for (int position = 0; position <= sample.text.text.size(); ++position)
            ASSERT_EQ(shaped.width(0, position), reference.x(position)) << position;

        // A line's tabs stop from its own start, as the engine's wrapping compares below.
        if (sample.text.text.contains(QLatin1Char('\t')))
            continue;
        const std::vector<int> boundaries = graphemeBoundaries(sample.text.text);
        for (const std::size_t graphemes : { 1, 7, 29, 100 }) {
            std::vector<ShapedParagraph::Line> lines;
            for (std::size_t i = 0; i + 1 < boundaries.size(); i += graphemes)
                lines.push_back(
                    { boundaries[i], boundaries[std::min(i + graphemes, boundaries.size() - 1)], false });
            const std::vector<std::vector<PlacedRun>> glyphs = shaped.glyphRuns(lines, 20);
            ASSERT_EQ(glyphs.size(), lines.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                SCOPED_TRACE(lines[i].start);
                expectSameGlyphs(glyphs[i], reference.glyphRuns(lines[i].start, lines[i].end, 20));
            }
        }
    }
}

// Right-to-left characters make the engine reorder its line, so positions are taken in reading
// order: they grow along the paragraph up to its width, and each line is drawn in its own order
// from x = 0.
TEST(ShapedParagraph, MeasuresRightToLeftTextInReadingOrder)
{
    const QFont font = pinnedFont();
    const char *samples[] = { "שלום עולם (מה שלומך) 123 ", "مرحبا بالعالم، كيف حالك اليوم؟ ",
        "abc שלום עולם def 42 ", "abc مرحبا بالعالم def\t" };
    for (const char *unit : samples) {
        const AttributedText text = AttributedText::plain(QString::fromUtf8(unit).repeated(30));
        SCOPED_TRACE(unit);
        const ShapedParagraph shaped(text, font, false);
        for (int position = 1; position <= text.text.size(); ++position)
            ASSERT_GE(shaped.width(0, position), shaped.width(0, position - 1)) << position;
        const OneLineLayout reference(text, font, false);
        EXPECT_NEAR(shaped.width(0, int(text.text.size())), reference.line.horizontalAdvance(),
            0.02 * reference.line.horizontalAdvance());

        const int half = int(text.text.indexOf(QLatin1Char(' '), text.text.size() / 2));
        const std::vector<ShapedParagraph::Line> ranges { { 0, half, false },
            { half + 1, int(text.text.size()) - 1, false } };
        const std::vector<std::vector<PlacedRun>> lines = shaped.glyphRuns(ranges, 20);
        ASSERT_EQ(lines.size(), ranges.size());
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            ASSERT_FALSE(lines[i].empty());
            const double width = shaped.width(ranges[i].start, ranges[i].end);
            for (const PlacedRun &run : lines[i]) {
                for (const QPointF &position : run.run.positions()) {
                    EXPECT_GE(run.offset.x() + position.x(), -0.01);
                    EXPECT_LE(run.offset.x() + position.x(), 1.02 * width);
                }
            }
        }
    }
}

namespace {

struct GlyphPlace
{
    QString font;
    quint32 glyph;
    double x;
    double y;
};

// Every glyph of `runs` with its font and place from the left edge of their boxes, in the order
// of their places, and the width from that edge to the right edge of their boxes.
struct GlyphPlaces
{
    std::vector<GlyphPlace> places;
    double width = 0;
};

GlyphPlaces glyphPlaces(const std::vector<PlacedRun> &runs)
{
    double left = std::numeric_limits<double>::infinity(), right = -left;
    for (const PlacedRun &run : runs) {
        left = std::min(left, run.offset.x());
        right = std::max(right, run.offset.x() + run.width);
    }
    GlyphPlaces found { {}, runs.empty() ? 0 : right - left };
    for (const PlacedRun &run : runs) {
        const QList<quint32> glyphs = run.run.glyphIndexes();
        const QList<QPointF> positions = run.run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPointF at = run.offset + positions[i] - QPointF(left, 0);
            found.places.push_back({ run.run.rawFont().familyName(), glyphs[i], at.x(), at.y() });
        }
    }
    std::sort(found.places.begin(), found.places.end(), [](const GlyphPlace &a, const GlyphPlace &b) {
        return std::tie(a.x, a.glyph) < std::tie(b.x, b.glyph);
    });
    return found;
}

} // namespace

// Each line measures as wide as the engine's own wrapping measures it, and draws the engine's
// glyphs in the engine's places.
TEST(ShapedParagraph, LaysLinesOutAsTheEnginesOwnWrapping)
{
    const QFont font = pinnedFont();
    for (const DirectionSample &sample : directionSamples()) {
        const ShapedParagraph shaped(sample.text, font, sample.strikethrough);
        for (const double width : sample.widths) {
            SCOPED_TRACE(::testing::Message() << sample.name << " at " << width);
            const WrappedLayout engine(sample.text, font, sample.strikethrough, width);
            for (int i = 0; i < engine.lineCount(); ++i) {
                SCOPED_TRACE(i);
                const ShapedParagraph::Line line = engine.line(i);
                const double hyphen = line.hyphen ? shaped.hyphenWidth(line.end) : 0;
                const GlyphPlaces ours = glyphPlaces(shaped.glyphRuns({ line }, 20).front());
                const GlyphPlaces theirs = glyphPlaces(engine.glyphRuns(i, 20));
                EXPECT_NEAR(shaped.width(line.start, line.end) + hyphen, theirs.width, 0.01);
                EXPECT_NEAR(ours.width, theirs.width, 0.01);
                ASSERT_EQ(ours.places.size(), theirs.places.size());
                for (std::size_t g = 0; g < ours.places.size(); ++g) {
                    EXPECT_EQ(ours.places[g].font, theirs.places[g].font) << g;
                    EXPECT_EQ(ours.places[g].glyph, theirs.places[g].glyph) << g;
                    EXPECT_NEAR(ours.places[g].x, theirs.places[g].x, 0.01) << g;
                    EXPECT_NEAR(ours.places[g].y, theirs.places[g].y, 0.01) << g;
                }
            }
        }
    }
}
