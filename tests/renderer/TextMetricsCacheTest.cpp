#include "renderer/text/TextMetricsCache.h"

#include "PinnedFont.h"
#include "renderer/text/InlineMarkdown.h"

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

// 2,000 digits, one word: first shaped, a text weighs about 90 KB; counted at no width, where a
// line holds a grapheme, more than twice that.
AttributedText digits(int edition)
{
    return AttributedText::plain(repeated(u"0123456789", 2000, edition));
}

struct Weights
{
    std::size_t first;
    std::size_t grown;
};

// What a text of digits weighs in a cache, as first shaped and once counted at no width.
Weights digitsWeights()
{
    TextMetricsCache scratch(std::size_t(1) << 30);
    const auto text = scratch.metrics(digits(0), pinnedFont(), false);
    const std::size_t first = scratch.bytes();
    text->zeroWidthLineCount(noLimit);
    return { first, scratch.bytes() };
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

// A text past the budget is shaped for its callers alone: no later caller finds it once they let
// it go.
TEST(TextMetricsCache, KeepsNoTextPastTheBudgetForLater)
{
    const AttributedText text = AttributedText::plain(repeated(u"0123456789", 4000));
    TextMetricsCache cache(100 << 10);
    auto first = cache.metrics(text, pinnedFont(), false);
    ASSERT_GT(first->estimatedBytes(), std::size_t(100 << 10));
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.metrics(text, pinnedFont(), false), first);
    const std::weak_ptr<const TextMetrics> shaped = first;
    first.reset();
    EXPECT_TRUE(shaped.expired());
    EXPECT_EQ(cache.metrics(text, pinnedFont(), false)->text(), text.text);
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
    const std::weak_ptr<const TextMetrics> a = cache.metrics(first, pinnedFont(), false);
    const auto b = cache.metrics(second, pinnedFont(), false);
    ASSERT_EQ(cache.size(), 2u);
    grow(*b);
    EXPECT_EQ(cache.bytes(), grown);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.metrics(second, pinnedFont(), false), b);
    EXPECT_TRUE(a.expired());
}

// A call on a kept text may weigh it past the cache's room for it: the text lives through that
// call and on until the cache is next asked, held by the cache alone and reached through a bare
// pointer as a caller may.
TEST(TextMetricsCache, AKeptTextLivesThroughTheCallThatWeighsItOut)
{
    const Weights weights = digitsWeights();
    ASSERT_GT(weights.grown, 2 * weights.first);
    struct Case
    {
        const char *name;
        std::size_t budget;
        std::size_t keptOnceGrown;
    };
    const Case cases[] = {
        // The fault as found: the text's bytes alone now pass the budget of 200 KB.
        { "alone past the budget", 200 << 10, 0 },
        // Another text used since, the grown text is the least recent.
        { "the least recent", weights.grown + weights.first / 2, 1 },
    };
    ASSERT_GT(cases[0].budget, weights.first);
    ASSERT_LT(cases[0].budget, weights.grown);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextMetricsCache cache(c.budget);
        const TextMetrics *text = cache.metrics(digits(1), pinnedFont(), false).get();
        if (c.keptOnceGrown > 0)
            cache.metrics(digits(2), pinnedFont(), false);
        EXPECT_EQ(text->zeroWidthLineCount(noLimit), 2000);
        EXPECT_EQ(cache.size(), c.keptOnceGrown);
        EXPECT_EQ(text->naturalBreaks().lines.size(), 1u);
        EXPECT_EQ(text->text(), digits(1).text);

        // Asked again, the cache lets it go.
        cache.metrics(digits(3), pinnedFont(), false);
        EXPECT_EQ(cache.heldCount(), cache.size());
    }
}

// The screen on show owns its texts: one that a caller holds is found again, the same text, after
// the budget let it go, and kept again as the one used most recently; once no one holds it, it is
// freed and shaped anew when next asked for.
TEST(TextMetricsCache, FindsATextThatACallerStillHoldsAfterTheBudgetLetItGo)
{
    const Weights weights = digitsWeights();
    TextMetricsCache cache(weights.first * 3 / 2); // room for one text
    std::shared_ptr<const TextMetrics> shown = cache.metrics(digits(1), pinnedFont(), false);
    const std::weak_ptr<const TextMetrics> other = cache.metrics(digits(2), pinnedFont(), false);
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.metrics(digits(1), pinnedFont(), false), shown);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(other.expired());

    // Let go by the budget and by its caller: shaped anew.
    const std::weak_ptr<const TextMetrics> first = shown;
    shown.reset();
    cache.metrics(digits(2), pinnedFont(), false);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(cache.heldCount(), 1u);
    const auto again = cache.metrics(digits(1), pinnedFont(), false);
    EXPECT_EQ(again->text(), digits(1).text);
}

// A cache learns of each text freed: texts made one after another and let go leave only those it
// keeps, and texts held past the cache's end free cleanly.
TEST(TextMetricsCache, ForgetsEachTextFreed)
{
    const Weights weights = digitsWeights();
    std::vector<std::shared_ptr<const TextMetrics>> held;
    {
        TextMetricsCache cache(weights.first * 5 / 2); // room for two texts
        for (int edition = 1; edition <= 30; ++edition) {
            const auto text = cache.metrics(digits(edition), pinnedFont(), false);
            if (edition % 10 == 0)
                held.push_back(text);
        }
        EXPECT_EQ(cache.size(), 2u);
        EXPECT_EQ(cache.heldCount(), 4u); // the two kept, one of them held, and two held alone
    }
    for (const auto &text : held)
        EXPECT_EQ(text->zeroWidthLineCount(noLimit), 2000);
    held.clear();
}
