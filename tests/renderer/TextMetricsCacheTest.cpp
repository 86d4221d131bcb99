#include "renderer/text/TextMetricsCache.h"

#include "PinnedFont.h"
#include "renderer/text/InlineMarkdown.h"
#include "renderer/text/KeptTextBudget.h"

#include <gtest/gtest.h>
#include <limits>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace vorn;
using namespace vorn::testing;

namespace {

constexpr int noLimit = std::numeric_limits<int>::max();

// The bytes the process has allocated and not freed: AddressSanitizer's count where its allocator
// stands in for malloc, else malloc's.
std::size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// `unit` again and again after `edition`, cut at `length`.
QString repeated(QStringView unit, int length, int edition = 1)
{
    QString text = QString::number(edition);
    while (text.size() < length)
        text += unit;
    return text.left(length);
}

// `text` with characters of its own, as a text read from a server has.
AttributedText copyOf(const AttributedText &text)
{
    return { QString(text.text.constData(), text.text.size()), text.spans };
}

// What a text node in a stack asks of its text: its lines counted at no width and on lines as long
// as any (the stack's two offers), then its lines at each of `widths`, drawn.
void useAt(const TextMetrics &metrics, std::initializer_list<double> widths)
{
    metrics.zeroWidthLineCount(noLimit);
    metrics.naturalBreaks();
    for (const double width : widths)
        metrics.glyphRuns(*metrics.sharedBreaks(width, noLimit));
}

} // namespace

TEST(SharedTextMetrics, KeepsATextShapedForItsNextCaller)
{
    const AttributedText text = AttributedText::plain(u"Slept well after a long walk"_qs);
    const auto first = sharedTextMetrics(text, pinnedFont(), false);
    EXPECT_EQ(sharedTextMetrics(text, pinnedFont(), false), first);
    EXPECT_NE(sharedTextMetrics(text, pinnedFont(), true), first);
    QFont larger = pinnedFont();
    larger.setPointSizeF(pinnedFont().pointSizeF() * 2);
    EXPECT_NE(sharedTextMetrics(text, larger, false), first);
}

// Words, some 40 bytes a character once shaped: a text past the budget that shapes quickly.
TEST(SharedTextMetrics, ShapesATextPastTheBudgetForItsCallerAlone)
{
    const AttributedText text
        = AttributedText::plain(u"word "_qs.repeated(qsizetype(keptTextMetricsBudget / 40 / 5)));
    const auto first = sharedTextMetrics(text, pinnedFont(), false);
    ASSERT_GT(first->estimatedBytes(), keptTextMetricsBudget);
    const auto second = sharedTextMetrics(text, pinnedFont(), false);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->text(), text.text);
}

// At no width and a few points wide a line holds a word or a grapheme, and the engine keeps room
// for every line it has held: a text used there held three times what it held at a card's width.
// Its weight follows: within half again what it holds, either way.
TEST(KeptTextWeight, FollowsWhatATextHoldsAtEveryWidth)
{
    const struct
    {
        const char *name;
        AttributedText text;
    } cases[] = {
        { "words", AttributedText::plain(repeated(u" quiet river", 4000)) },
        { "one long word of digits", AttributedText::plain(repeated(u"0123456789", 4000)) },
        { "short paragraphs", AttributedText::plain(repeated(u"\nA line of a log", 4000)) },
        { "Arabic words", AttributedText::plain(repeated(u" \u0645\u0631\u062D\u0628\u0627", 4000)) },
        { "a bold letter every fourth character", inlineMarkdown(repeated(u"**a**   ", 8000)) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fonts that the text falls back to are loaded, and their caches filled, first.
        useAt(TextMetrics(c.text, pinnedFont(), false), { 0, 17, 360 });

        const std::size_t before = allocatedBytes();
        const auto metrics = std::make_unique<const TextMetrics>(copyOf(c.text), pinnedFont(), false);
        const std::size_t first = metrics->estimatedBytes();
        useAt(*metrics, { 0, 17, 360 });
        const double held = double(allocatedBytes() - before);
        const double weight = double(metrics->estimatedBytes());
        EXPECT_GT(weight, double(first));
        EXPECT_LE(held, 1.5 * weight);
        EXPECT_LE(weight, 1.5 * held);
    }
}

// Counted and broken at no width, a text holds more than twice what it first held: the cache
// weighs it again and drops the texts used least recently to stay within its budget.
TEST(TextMetricsCache, DropsTheTextsUsedLeastRecentlyWhenAKeptTextGrows)
{
    const AttributedText first = AttributedText::plain(repeated(u"0123456789", 2000, 1));
    const AttributedText second = AttributedText::plain(repeated(u"0123456789", 2000, 2));
    const auto grow = [](const TextMetrics &metrics) {
        metrics.zeroWidthLineCount(noLimit);
        metrics.sharedBreaks(0, noLimit);
    };
    // What each weighs in a cache, first and once grown.
    TextMetricsCache scratch(std::size_t(1) << 30);
    grow(*scratch.metrics(second, pinnedFont(), false));
    const std::size_t grown = scratch.bytes();
    scratch.metrics(first, pinnedFont(), false);
    const std::size_t one = scratch.bytes() - grown;
    ASSERT_GT(grown, 2 * one);

    // Room for both as they come, not once the second has grown.
    TextMetricsCache cache(grown + one / 2);
    const auto a = cache.metrics(first, pinnedFont(), false);
    const auto b = cache.metrics(second, pinnedFont(), false);
    ASSERT_EQ(cache.size(), 2u);
    grow(*b);
    EXPECT_EQ(cache.bytes(), grown);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.metrics(second, pinnedFont(), false), b);
    EXPECT_NE(cache.metrics(first, pinnedFont(), false), a);
}
