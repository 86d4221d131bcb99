#include "TestScreenServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace vorn {
namespace {

// A reply that collects its body as it arrives.
struct Fetch
{
    std::unique_ptr<QNetworkReply> reply;
    QByteArray received;

    Fetch(QNetworkAccessManager &network, const QNetworkRequest &request, const QByteArray &method = "GET",
        const QByteArray &body = {})
        : reply(method == "GET" ? network.get(request) : network.sendCustomRequest(request, method, body))
    {
        QObject::connect(reply.get(), &QNetworkReply::readyRead, [this] { received += reply->readAll(); });
    }
    bool waitFinished()
    {
        return TestScreenServer::waitUntil([this] { return reply->isFinished(); });
    }
    int status() const { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
};

QNetworkRequest requestTo(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

TEST(TestScreenServerTest, AnswersFromTheRouteQueueThenItsDefaultThenNotFound)
{
    TestScreenServer server;
    server.enqueue("GET", "/screen",
        { 500, { { "Set-Cookie", "vorn_screen=one; Path=/" }, { "Set-Cookie", "other=two" } }, "first" });
    server.setDefaultAnswer("GET", "/screen", { 200, { { "Content-Type", "application/json" } }, "{}" });
    QNetworkAccessManager network;

    Fetch first(network, requestTo(server.url(QStringLiteral("screen"))));
    ASSERT_TRUE(first.waitFinished());
    EXPECT_EQ(first.status(), 500);
    EXPECT_EQ(first.received, "first");
    // Both headers went out; Qt joins repeated Set-Cookie headers with a line feed.
    EXPECT_EQ(first.reply->rawHeader("Set-Cookie"), "vorn_screen=one; Path=/\nother=two");

    for (int i = 0; i < 2; ++i) {
        Fetch again(network, requestTo(server.url(QStringLiteral("screen"))));
        ASSERT_TRUE(again.waitFinished());
        EXPECT_EQ(again.status(), 200);
        EXPECT_EQ(again.received, "{}");
        EXPECT_EQ(again.reply->header(QNetworkRequest::ContentTypeHeader).toString(),
            QStringLiteral("application/json"));
    }

    Fetch unscripted(network, requestTo(server.url(QStringLiteral("screen/deck"))));
    ASSERT_TRUE(unscripted.waitFinished());
    EXPECT_EQ(unscripted.status(), 404);
}

TEST(TestScreenServerTest, RecordsEveryRequestWithPathQueryHeadersAndBody)
{
    TestScreenServer server;
    server.enqueue("POST", "/api/screen/ack", { 204, {}, {} });
    QNetworkAccessManager network;
    QNetworkRequest request = requestTo(server.url(QStringLiteral("api/screen/ack?x=1")));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Cookie", "vorn_screen=abc");
    Fetch post(network, request, "POST", R"({"v":1})");
    ASSERT_TRUE(post.waitFinished());
    EXPECT_EQ(post.status(), 204);

    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/screen/ack?x=1");
    EXPECT_EQ(requests[0].header("cookie"), "vorn_screen=abc");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_FALSE(requests[0].hasHeader("Vorn-Report"));
    EXPECT_EQ(requests[0].body, R"({"v":1})");
}

TEST(TestScreenServerTest, AnswersARedirect)
{
    TestScreenServer server;
    server.enqueue("GET", "/screen", ScriptedAnswer::redirect(302, "http://127.0.0.1:1/elsewhere"));
    QNetworkAccessManager network;
    Fetch fetch(network, requestTo(server.url(QStringLiteral("screen"))));
    ASSERT_TRUE(fetch.waitFinished());
    EXPECT_EQ(fetch.status(), 302);
    EXPECT_EQ(fetch.reply->rawHeader("Location"), "http://127.0.0.1:1/elsewhere");
}

TEST(TestScreenServerTest, EventStreamDeliversPushedLinesAndEndsNormally)
{
    TestScreenServer server;
    auto stream = server.enqueueEventStream("GET", "/screen/events");
    stream->sendLine("event: command"); // sent before the request arrives: waits for it
    QNetworkAccessManager network;
    Fetch fetch(network, requestTo(server.url(QStringLiteral("screen/events"))));
    ASSERT_TRUE(stream->waitUntilOpened());
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return fetch.received == "event: command\n"; }));
    EXPECT_EQ(fetch.status(), 200);
    EXPECT_EQ(fetch.reply->header(QNetworkRequest::ContentTypeHeader).toString(),
        QStringLiteral("text/event-stream"));
    EXPECT_FALSE(fetch.reply->isFinished());

    stream->send("data: {}\r");
    stream->send("\n");
    stream->finish();
    ASSERT_TRUE(fetch.waitFinished());
    EXPECT_EQ(fetch.reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(fetch.received, "event: command\ndata: {}\r\n");
}

TEST(TestScreenServerTest, DroppedEventStreamEndsWithAnError)
{
    TestScreenServer server;
    auto stream = server.enqueueEventStream("GET", "/screen/events");
    QNetworkAccessManager network;
    Fetch fetch(network, requestTo(server.url(QStringLiteral("screen/events"))));
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return fetch.status() == 200; }));
    stream->sendLine(": hello");
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return fetch.received == ": hello\n"; }));
    stream->drop();
    ASSERT_TRUE(fetch.waitFinished());
    EXPECT_NE(fetch.reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(server.requestCount(), 1); // not sent again
    EXPECT_EQ(fetch.received, ": hello\n");
}

TEST(TestScreenServerTest, NoticesWhenTheClientClosesAnEventStream)
{
    TestScreenServer server;
    auto stream = server.enqueueEventStream("GET", "/screen/events");
    QNetworkAccessManager network;
    Fetch fetch(network, requestTo(server.url(QStringLiteral("screen/events"))));
    ASSERT_TRUE(stream->waitUntilOpened());
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return fetch.reply->isReadable() && fetch.status() == 200; }));
    EXPECT_FALSE(stream->isClosedByClient());
    fetch.reply->abort();
    EXPECT_TRUE(stream->waitUntilClosedByClient());
}

TEST(TestScreenServerTest, StopsWhileRequestsAreStillOpen)
{
    QNetworkAccessManager network;
    std::unique_ptr<Fetch> never;
    std::unique_ptr<Fetch> streaming;
    {
        TestScreenServer server;
        server.enqueueNeverAnswer("GET", "/screen/deck");
        server.enqueueEventStream("GET", "/screen/events");
        never = std::make_unique<Fetch>(network, requestTo(server.url(QStringLiteral("screen/deck"))));
        streaming = std::make_unique<Fetch>(network, requestTo(server.url(QStringLiteral("screen/events"))));
        ASSERT_TRUE(server.waitForRequestCount(2));
    }
    EXPECT_TRUE(never->waitFinished());
    EXPECT_TRUE(streaming->waitFinished());
}

} // namespace
} // namespace vorn
