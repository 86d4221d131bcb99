/*
 * Drives an Animation with a FakeClock, so its value, frames and end are checked at exact times
 * without real waiting. A test starts a curve, advances the clock and reads the value at that
 * instant.
 */
#include "board/animation/Animation.h"

#include "FakeClock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace vorn {
namespace {

TEST(AnimationTest, RunsThroughItsCurveOnTheClockAndThenWaitsForNothing)
{
    FakeClock clock;
    Animation fade(clock);
    EXPECT_FALSE(fade.running());
    EXPECT_EQ(fade.value(), 1);

    QSignalSpy frames(&fade, &Animation::frame);
    fade.start(Animation::easeInOut(1200ms));
    const struct
    {
        std::chrono::milliseconds at;
        // The curve is symmetric about its middle: 150 ms from either end the values are 0.0311
        // and 0.9689, which add up to 1.
        double value;
    } steps[] = { { 0ms, 0 }, { 150ms, 0.0311 }, { 600ms, 0.5 }, { 1050ms, 0.9689 }, { 1200ms, 1 } };
    std::chrono::milliseconds now { 0 };
    for (const auto &step : steps) {
        clock.advance(step.at - now);
        now = step.at;
        EXPECT_NEAR(fade.value(), step.value, 0.001) << step.at.count() << " ms";
    }
    EXPECT_FALSE(fade.running());
    // A frame for each sixtieth of a second, the last one at the end.
    EXPECT_EQ(frames.count(), 72);
    EXPECT_EQ(clock.sleeperCount(), 0);
}

TEST(AnimationTest, StartingAgainBeginsFromZeroAndFinishingEndsAtOne)
{
    FakeClock clock;
    Animation fade(clock);
    fade.start(Animation::easeOut(200ms));
    clock.advance(100ms);
    EXPECT_GT(fade.value(), 0.5); // ease-out is past half way at half time
    // The first run is only at 100 of its 200 ms, so the value has to drop back to 0 instead of
    // going on.
    fade.start(Animation::easeOut(200ms));
    EXPECT_EQ(fade.value(), 0);
    fade.finish();
    EXPECT_FALSE(fade.running());
    EXPECT_EQ(fade.value(), 1);
    clock.advance(1s);
    EXPECT_EQ(clock.sleeperCount(), 0);
}

} // namespace
} // namespace vorn
