#include "renderer/text/TextMetricsCache.h"

#include "PinnedFont.h"
#include "renderer/text/KeptTextBudget.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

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
