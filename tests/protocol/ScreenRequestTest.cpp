#include "protocol/ScreenRequest.h"

#include "QStringPrinting.h"
#include "TaskOutcome.h"
#include "TestScreenServer.h"
#include "protocol/CommandEventStream.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace vorn {
namespace {

TEST(ScreenRequestTest, ARequestPastEitherLimitTimedOutAndACancelledOneWasCancelled)
{
    const struct
    {
        const char *name;
        ScreenRequest::Timeouts timeouts;
        bool cancel;
        const char *failure;
    } cases[] = {
        // Qt ends a request idle for longer than its transfer time-out as if it were aborted.
        { "idle too long", { 60s, 300ms }, false, "The request timed out." },
        { "longer than the whole limit", { 300ms, 60s }, false, "The request timed out." },
        { "cancelled", { 60s, 60s }, true, "Operation canceled" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestScreenServer server;
        server.enqueueNeverAnswer("GET", "/screen/deck");
        CancellationSource cancel;
        const auto answer = started(
            ScreenRequest("GET", server.url(QStringLiteral("screen/deck")), c.timeouts).send(cancel.token()));
        ASSERT_TRUE(server.waitForRequestCount(1));
        if (c.cancel)
            cancel.cancel();
        ASSERT_TRUE(TestScreenServer::waitUntil([&] { return answer->has_value(); }));
        EXPECT_EQ((*answer)->kind, ScreenAnswer::Kind::TransportFailure);
        EXPECT_EQ((*answer)->failure, QString::fromLatin1(c.failure));
    }
}

TEST(ScreenRequestTest, AnOpenStreamPastItsWholeLimitTimedOut)
{
    TestScreenServer server;
    const auto events = server.enqueueEventStream("GET", "/screen/events");
    OpenedAnswer opened = completed(
        ScreenRequest("GET", server.url(QStringLiteral("screen/events")), { 1500ms, 60s }).open({}));
    ASSERT_EQ(opened.head.status, 200);
    CommandEventStream stream(opened.reply, opened.manager.release());
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return stream.state() != CommandEventStream::State::Open; }));
    EXPECT_EQ(stream.state(), CommandEventStream::State::Failed);
    EXPECT_EQ(stream.error(), QStringLiteral("The request timed out."));
}

} // namespace
} // namespace vorn
