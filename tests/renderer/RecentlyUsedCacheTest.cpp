#include "renderer/text/RecentlyUsedCache.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace vorn;

namespace {

using Cache = RecentlyUsedCache<int>;

constexpr std::size_t valueBytes = 10;

// What an entry of a one-character key costs.
constexpr std::size_t entryCost = Cache::entryBytes + sizeof(QChar) + valueBytes;

std::string keptKeys(Cache &cache, const QStringList &keys)
{
    QStringList kept;
    for (const QString &key : keys) {
        if (cache.find(key))
            kept.append(key);
    }
    return kept.join(QLatin1Char(' ')).toStdString();
}

} // namespace

// Each case runs its steps on a cache with room for three entries: "+k" keeps a value for k, "?k"
// looks k up. Then each of a to e is looked up.
TEST(RecentlyUsedCache, DropsTheEntriesUsedLeastRecently)
{
    struct Case
    {
        const char *steps;
        const char *kept;
    };
    const Case cases[] = {
        { "+a +b +c", "a b c" }, { "+a +b +c +d", "b c d" }, { "+a +b +c +d +e", "c d e" },
        { "+a +b +c ?a +d", "a c d" }, // a hit makes it the most recent
        { "+a +b +c ?a ?b +d +e", "b d e" }, { "+a +b +c ?z +d", "b c d" }, // a miss changes nothing
        { "+a +b +c +a +d", "a c d" }, // kept again: the most recent, counted once
    };
    for (const Case &c : cases) {
        Cache cache(3 * entryCost);
        int value = 0;
        for (const QString &step : QString::fromLatin1(c.steps).split(QLatin1Char(' '))) {
            if (step.startsWith(QLatin1Char('+')))
                cache.insert(step.mid(1), ++value, valueBytes);
            else
                cache.find(step.mid(1));
        }
        EXPECT_EQ(cache.bytes(), cache.size() * entryCost) << c.steps;
        EXPECT_EQ(keptKeys(cache, { u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs }), c.kept) << c.steps;
    }
}

TEST(RecentlyUsedCache, FindGivesTheValueLastKept)
{
    Cache cache(3 * entryCost);
    cache.insert(u"a"_qs, 1, valueBytes);
    cache.insert(u"b"_qs, 2, valueBytes);
    cache.insert(u"a"_qs, 3, valueBytes);
    EXPECT_EQ(cache.find(u"a"_qs), 3);
    EXPECT_EQ(cache.find(u"b"_qs), 2);
    EXPECT_EQ(cache.find(u"c"_qs), std::nullopt);
}

// Entries of many sizes: the bytes never pass the budget, and a large one drops as many of the
// least recent as it needs, no more.
TEST(RecentlyUsedCache, StaysWithinItsBudgetOfBytes)
{
    const std::size_t budget = 10 * entryCost;
    Cache cache(budget);
    for (int i = 0; i < 200; ++i) {
        const QString key = QString::number(i % 37);
        cache.insert(key, i, std::size_t(i * 53 % 7) * entryCost);
        EXPECT_LE(cache.bytes(), budget) << i;
        EXPECT_EQ(cache.find(key), i) << i;
    }

    Cache small(4 * entryCost);
    for (const char16_t *key : { u"a", u"b", u"c", u"d" })
        small.insert(QString::fromUtf16(key), 0, valueBytes);
    small.insert(u"e"_qs, 0, valueBytes + 2 * entryCost); // as large as three
    EXPECT_EQ(keptKeys(small, { u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs }), "d e");
    EXPECT_EQ(small.bytes(), 4 * entryCost);
}

// A value that passes the budget on its own, or whose key does, is not kept, and drops nothing.
TEST(RecentlyUsedCache, KeepsNothingLargerThanItsBudget)
{
    const std::size_t budget = 3 * entryCost;
    const QString longKey(qsizetype(budget / sizeof(QChar)), QLatin1Char('k'));
    struct Case
    {
        const char *name;
        QString key;
        std::size_t bytes;
    };
    const Case cases[] = {
        { "a large value", u"x"_qs, budget },
        { "a long key", longKey, 0 },
    };
    for (const Case &c : cases) {
        Cache cache(budget);
        cache.insert(u"a"_qs, 1, valueBytes);
        cache.insert(u"b"_qs, 2, valueBytes);
        cache.insert(c.key, 3, c.bytes);
        EXPECT_EQ(cache.find(c.key), std::nullopt) << c.name;
        EXPECT_EQ(keptKeys(cache, { u"a"_qs, u"b"_qs }), "a b") << c.name;
        EXPECT_EQ(cache.bytes(), 2 * entryCost) << c.name;
    }

    // One kept before, grown past the budget: its old value is gone too.
    Cache cache(budget);
    cache.insert(u"a"_qs, 1, valueBytes);
    cache.insert(u"a"_qs, 2, budget);
    EXPECT_EQ(cache.find(u"a"_qs), std::nullopt);
    EXPECT_EQ(cache.bytes(), 0u);
}

// Each case runs its steps on a cache with room for four entries: "+k" keeps a value for k, "~kN"
// weighs the value kept for k again as N entries' worth. Then each of a to d is looked up.
TEST(RecentlyUsedCache, WeighsAKeptValueAgain)
{
    struct Case
    {
        const char *steps;
        const char *kept;
        std::size_t entries; // the bytes counted, in entries
    };
    const Case cases[] = {
        { "+a +b +c ~c2", "a b c", 4 }, // within the budget: nothing dropped
        { "+a +b +c ~c3", "b c", 4 }, // past it: the least recent go
        { "+a +b +c ~b3", "b c", 4 }, { "+a +b +c ~a3", "b c", 2 }, // the least recent itself
        { "+a +b +c ~c5", "a b", 2 }, // past the budget alone: dropped at once, alone
        { "+a +b +c ~c3 ~c1", "b c", 2 }, // lighter again
        { "+a +b +c ~c2 +d", "b c d", 4 }, // a later insertion counts the new weight
        { "+a +b ~d2", "a b", 2 }, // none kept for that key
    };
    for (const Case &c : cases) {
        Cache cache(4 * entryCost);
        int value = 0;
        std::map<QString, int> values;
        for (const QString &step : QString::fromLatin1(c.steps).split(QLatin1Char(' '))) {
            const QString key = step.mid(1, 1);
            if (step.startsWith(QLatin1Char('+'))) {
                values[key] = ++value;
                cache.insert(key, value, valueBytes);
            } else {
                cache.reweigh(key, values[key], valueBytes + (step.mid(2).toUInt() - 1) * entryCost);
            }
        }
        EXPECT_EQ(cache.bytes(), c.entries * entryCost) << c.steps;
        EXPECT_EQ(keptKeys(cache, { u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs }), c.kept) << c.steps;
    }
}

// Once another value is kept for the key, the first one's weight no longer counts.
TEST(RecentlyUsedCache, WeighsOnlyTheValueStillKept)
{
    Cache cache(4 * entryCost);
    cache.insert(u"a"_qs, 1, valueBytes);
    cache.insert(u"a"_qs, 2, valueBytes);
    cache.reweigh(u"a"_qs, 1, valueBytes + 3 * entryCost);
    EXPECT_EQ(cache.bytes(), entryCost);
    EXPECT_EQ(cache.find(u"a"_qs), 2);
}

// A value is weighed again from the middle of a call on it: one that its own weighing drops lives
// until the cache is next asked, whether it alone passes the budget or was the least recent.
TEST(RecentlyUsedCache, KeepsAValueDroppedByItsOwnWeighingUntilItIsNextAsked)
{
    using Shared = RecentlyUsedCache<std::shared_ptr<int>>;
    const std::size_t one = Shared::entryBytes + sizeof(QChar) + valueBytes;
    struct Case
    {
        const char *name;
        std::size_t entries; // what a weighs once weighed again, in entries of one
    };
    const Case cases[] = { { "alone past the budget", 5 }, { "the least recent", 4 } };
    for (const Case &c : cases) {
        Shared cache(4 * one);
        auto a = std::make_shared<int>(1);
        const std::weak_ptr<int> weighed = a;
        cache.insert(u"a"_qs, std::move(a), valueBytes);
        cache.insert(u"b"_qs, std::make_shared<int>(2), valueBytes);
        cache.reweigh(u"a"_qs, weighed.lock(), valueBytes + (c.entries - 1) * one);
        EXPECT_EQ(cache.bytes(), one) << c.name;
        EXPECT_FALSE(weighed.expired()) << c.name;
        EXPECT_NE(cache.find(u"b"_qs), std::nullopt) << c.name;
        EXPECT_TRUE(weighed.expired()) << c.name;
        EXPECT_EQ(cache.find(u"a"_qs), std::nullopt) << c.name;
    }
}
