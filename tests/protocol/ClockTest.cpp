#include "protocol/Clock.h"

#include "EventPump.h"
#include "FakeClock.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace vorn {
namespace {

// Runs a sleep as its own task and keeps its outcome for the test to look at.
QCoro::Task<void> keepOutcome(QCoro::Task<bool> sleep, std::optional<bool> &outcome)
{
    outcome = co_await sleep;
}

TEST(SystemClockTest, SleepEndsWhenItsTimeHasPassed)
{
    Clock &clock = Clock::system();
    std::optional<bool> outcome;
    const auto start = clock.monotonicNow();
    keepOutcome(clock.sleep(30ms, {}), outcome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    EXPECT_TRUE(*outcome);
    EXPECT_GE(clock.monotonicNow() - start, 30ms);
}

TEST(SystemClockTest, CancellingEndsTheSleepEarlyWithFalse)
{
    Clock &clock = Clock::system();
    CancellationSource source;
    std::optional<bool> outcome;
    keepOutcome(clock.sleep(1h, source.token()), outcome);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome.has_value());

    source.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    EXPECT_FALSE(*outcome);
}

TEST(SystemClockTest, CancellationFromAnotherThreadWakesTheSleeperOnItsOwnThread)
{
    Clock &clock = Clock::system();
    CancellationSource source;
    std::optional<bool> outcome;
    keepOutcome(clock.sleep(1h, source.token()), outcome);
    std::thread([&source] { source.cancel(); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    EXPECT_FALSE(*outcome);
}

TEST(SystemClockTest, AnAlreadyCancelledTokenEndsTheSleepWithoutWaiting)
{
    CancellationSource source;
    source.cancel();
    std::optional<bool> outcome;
    keepOutcome(Clock::system().sleep(1h, source.token()), outcome);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
}

TEST(CancellationTokenTest, DefaultTokenIsNeverCancelledAndCopiesShareTheSource)
{
    EXPECT_FALSE(CancellationToken().isCancelled());
    EXPECT_FALSE(CancellationToken().stopToken().stop_possible());

    CancellationSource source;
    const CancellationToken first = source.token();
    const CancellationToken copy = first;
    EXPECT_FALSE(copy.isCancelled());
    source.cancel();
    source.cancel();
    EXPECT_TRUE(source.isCancelled());
    EXPECT_TRUE(first.isCancelled());
    EXPECT_TRUE(copy.isCancelled());
}

TEST(FakeClockTest, TimeMovesOnlyWhenAdvanced)
{
    FakeClock clock;
    std::optional<bool> outcome;
    const QDateTime wallStart = clock.wallNow();
    keepOutcome(clock.sleep(2s, {}), outcome);
    QTest::qWait(20);
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(clock.sleeperCount(), 1);

    clock.advance(1999ms);
    EXPECT_FALSE(outcome.has_value());
    clock.advance(1ms);
    ASSERT_TRUE(outcome.has_value()); // woken before advance() returned
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(clock.sleeperCount(), 0);
    EXPECT_EQ(clock.monotonicNow(), 2s);
    EXPECT_EQ(wallStart.msecsTo(clock.wallNow()), 2000);
}

// A sleeper that notes when it woke and what the clock said, then sleeps again a given number
// of times.
QCoro::Task<void> sleepRepeatedly(
    FakeClock &clock, QString name, std::chrono::nanoseconds interval, int times, QStringList &log)
{
    for (int i = 0; i < times; ++i) {
        co_await clock.sleep(interval, {});
        log.append(QStringLiteral("%1@%2").arg(name).arg(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.monotonicNow()).count()));
    }
}

TEST(FakeClockTest, WakesSleepersInDeadlineOrderWithTiesInSleepOrder)
{
    FakeClock clock;
    QStringList log;
    sleepRepeatedly(clock, QStringLiteral("a"), 3s, 1, log);
    sleepRepeatedly(clock, QStringLiteral("b"), 1s, 1, log);
    sleepRepeatedly(clock, QStringLiteral("c"), 3s, 1, log);
    sleepRepeatedly(clock, QStringLiteral("d"), 2s, 1, log);
    // Sleeps again within the same advance, and each wake-up sees its own deadline.
    sleepRepeatedly(clock, QStringLiteral("e"), 1500ms, 3, log);

    clock.advance(10s);
    EXPECT_EQ(log.join(u' '), QStringLiteral("b@1000 e@1500 d@2000 a@3000 c@3000 e@3000 e@4500"));
    EXPECT_EQ(clock.monotonicNow(), 10s);
}

TEST(FakeClockTest, CancelledSleeperEndsWithFalseAndLeavesTheOthers)
{
    FakeClock clock;
    CancellationSource source;
    std::optional<bool> cancelled;
    std::optional<bool> other;
    keepOutcome(clock.sleep(5s, source.token()), cancelled);
    keepOutcome(clock.sleep(5s, {}), other);
    source.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.has_value(); }, 5000));
    EXPECT_FALSE(*cancelled);
    EXPECT_EQ(clock.sleeperCount(), 1);

    clock.advance(5s);
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(*other);
}

// A test's clock may go while sleeps on it are pending, a cancelled one among them whose wake-up
// still waits in the event loop.
TEST(FakeClockTest, GoingEndsThePendingSleepsForGood)
{
    CancellationSource source;
    std::optional<bool> cancelled;
    std::optional<bool> pending;
    QStringList log;
    {
        FakeClock clock;
        keepOutcome(clock.sleep(5s, source.token()), cancelled);
        keepOutcome(clock.sleep(5s, {}), pending);
        // Goes to sleep again when ended.
        sleepRepeatedly(clock, QStringLiteral("again"), 1s, 2, log);
        source.cancel();
    }
    EXPECT_EQ(cancelled, false);
    EXPECT_EQ(pending, false);
    EXPECT_EQ(log.size(), 2);

    // The cancellation's wake-up went with its sleeper: nothing is resumed into the gone clock.
    test::pumpEvents();
    EXPECT_EQ(cancelled, false);
}

} // namespace
} // namespace vorn
