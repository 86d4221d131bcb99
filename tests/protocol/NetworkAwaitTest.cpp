#include "protocol/NetworkAwait.h"

#include "TestScreenServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace vorn {
namespace {

QCoro::Task<void> awaitAndNote(QNetworkReply *reply, CancellationToken cancel, bool &done)
{
    co_await awaitFinished(reply, std::move(cancel));
    done = true;
}

TEST(NetworkAwaitTest, ReturnsWhenTheReplyFinishes)
{
    TestScreenServer server;
    server.enqueue("GET", "/screen", { 200, {}, "hello" });
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(server.url(QStringLiteral("screen")))));
    bool done = false;
    awaitAndNote(reply.get(), {}, done);
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return done; }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), "hello");
}

TEST(NetworkAwaitTest, CancellingAbortsTheRequestInFlight)
{
    TestScreenServer server;
    server.enqueueNeverAnswer("GET", "/screen/events");
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(server.url(QStringLiteral("screen/events")))));
    CancellationSource source;
    bool done = false;
    awaitAndNote(reply.get(), source.token(), done);
    ASSERT_TRUE(server.waitForRequestCount(1));
    EXPECT_FALSE(done);

    source.cancel();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return done; }));
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
}

TEST(NetworkAwaitTest, AnAlreadyCancelledTokenAbortsAtOnce)
{
    TestScreenServer server;
    server.enqueueNeverAnswer("GET", "/screen");
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(server.url(QStringLiteral("screen")))));
    CancellationSource source;
    source.cancel();
    bool done = false;
    awaitAndNote(reply.get(), source.token(), done);
    EXPECT_TRUE(done);
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
}

} // namespace
} // namespace vorn
