#include "protocol/SerialWorker.h"

#include "TestScreenServer.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <latch>
#include <vector>

namespace vorn {
namespace {

// A keychain call that waits for the user stands for any blocking call here: one that waits on
// a latch.
TEST(SerialWorkerTest, TheMainThreadKeepsTurningWhileACallBlocks)
{
    SerialWorker worker;
    std::latch answered(1);
    QCoro::Task<int> call = worker.run([&answered] {
        answered.wait();
        return 7;
    });

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(0);
    EXPECT_TRUE(TestScreenServer::waitUntil([&ticks] { return ticks >= 3; }));
    EXPECT_FALSE(call.isReady());

    answered.count_down();
    EXPECT_EQ(QCoro::waitFor(call), 7);
}

TEST(SerialWorkerTest, CallsRunOneAfterAnotherInTheOrderMade)
{
    SerialWorker worker;
    std::latch started(1);
    std::vector<int> order;
    std::vector<QCoro::Task<void>> calls;
    // The first call holds the thread, so that the others queue behind it.
    calls.push_back(worker.run([&started] { started.wait(); }));
    for (int i = 0; i < 50; ++i) {
        calls.push_back(worker.run([&order, i] { order.push_back(i); }));
    }
    started.count_down();
    QCoro::waitFor(worker.run([] {}));
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i)
        expected[std::size_t(i)] = i;
    EXPECT_EQ(order, expected);
}

} // namespace
} // namespace vorn
