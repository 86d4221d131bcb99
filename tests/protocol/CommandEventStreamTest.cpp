#include "protocol/CommandEventStream.h"

#include "EventPump.h"
#include "QStringPrinting.h"
#include "TestScreenServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace vorn {
namespace {

QByteArray envelope(const char *id)
{
    return QByteArray(R"({"v":1,"type":"command","id":")") + id
        + R"(","module":"screen","action":"sleep","args":{}})";
}

// What a consumer took from a stream, until the stream gave none.
struct Consumed
{
    std::vector<QString> ids;
    bool over = false;
};

QCoro::Task<void> takeAll(
    CommandEventStream &stream, CancellationToken cancel, std::shared_ptr<Consumed> consumed)
{
    while (std::optional<CommandEventReader::Item> item = co_await stream.next(cancel))
        consumed->ids.push_back(item->ok() ? (*item)->id : item->error().description());
    consumed->over = true;
}

// Takes commands from a stream in a task of its own, as the event-stream loop does. The task
// shares its notes, since a stream dropped at the end of a test still wakes it later, through the
// event loop of another test.
std::shared_ptr<Consumed> consume(CommandEventStream &stream, CancellationToken cancel = {})
{
    auto consumed = std::make_shared<Consumed>();
    takeAll(stream, std::move(cancel), consumed);
    return consumed;
}

class CommandEventStreamTest : public testing::Test
{
protected:
    // Opens GET "screen/events" and makes the stream once the answer's head has come, as the
    // screen client does; Qt ends the request once no byte came for `idle`.
    std::unique_ptr<CommandEventStream> open(std::chrono::milliseconds idle = std::chrono::minutes(1))
    {
        auto *manager = new QNetworkAccessManager;
        QNetworkRequest request(server.url(QStringLiteral("screen/events")));
        request.setRawHeader("Accept", "text/event-stream");
        request.setTransferTimeout(int(idle.count()));
        QNetworkReply *reply = manager->get(request);
        EXPECT_TRUE(TestScreenServer::waitUntil(
            [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid(); }));
        return std::make_unique<CommandEventStream>(reply, manager);
    }

    TestScreenServer server;
    std::shared_ptr<TestEventStream> events = server.enqueueEventStream("GET", "/screen/events");
};

TEST_F(CommandEventStreamTest, DeliversCommandsAsTheyComeAndEndsWithTheBody)
{
    events->sendLine(": hello");
    auto stream = open();
    const auto consumer = consume(*stream);

    events->sendLine("event: command");
    events->sendLine("data: " + envelope("one"));
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return consumer->ids.size() == 1; }));
    EXPECT_EQ(stream->state(), CommandEventStream::State::Open);

    // Read before the end, still handed out; the last line needs no break.
    events->send(
        "\nevent: command\r\ndata: " + envelope("two") + "\n\nevent: command\ndata: " + envelope("three"));
    events->finish();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return consumer->over; }));
    EXPECT_EQ(consumer->ids,
        (std::vector<QString> { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") }));
    EXPECT_EQ(stream->state(), CommandEventStream::State::Ended);
    EXPECT_EQ(stream->error(), std::nullopt);
}

// An event dropped for its size is handed out once, in its place among the commands, and wakes a
// waiting consumer by itself.
TEST_F(CommandEventStreamTest, AnEventDroppedForItsSizeIsHandedOutInItsPlace)
{
    auto stream = open();
    const auto consumer = consume(*stream);
    const QByteArray quarter = "data: " + QByteArray(3 * 1024 * 1024 / 8, 'x') + "\n";
    const QByteArray huge = "event: command\n" + quarter.repeated(4) + "\n";
    events->send("event: command\ndata: " + envelope("one") + "\n\n" + huge
        + "event: command\ndata: " + envelope("two") + "\n\n");
    events->send(huge);
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return consumer->ids.size() == 4; }));
    const QString dropped = QStringLiteral("Dropped an event of 1572864 bytes, over the limit of 1048576.");
    EXPECT_EQ(consumer->ids,
        (std::vector<QString> { QStringLiteral("one"), dropped, QStringLiteral("two"), dropped }));
    EXPECT_EQ(stream->state(), CommandEventStream::State::Open);
}

// An event being dropped for its size when the connection breaks is still reported, with the data
// that came before the break.
TEST_F(CommandEventStreamTest, ADroppedConnectionEndsWithItsErrorAfterTheCommandsRead)
{
    auto stream = open();
    events->send("event: command\ndata: " + envelope("one")
        + "\nevent: command\ndata: " + QByteArray(3 * 1024 * 1024 / 2, 'x') + "\ndata: " + envelope("lost"));
    events->drop();
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return stream->state() != CommandEventStream::State::Open; }));

    const auto consumer = consume(*stream);
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return consumer->over; }));
    EXPECT_EQ(consumer->ids,
        (std::vector<QString> { QStringLiteral("one"),
            QStringLiteral("Dropped an event of 1572864 bytes, over the limit of 1048576.") }));
    EXPECT_EQ(stream->state(), CommandEventStream::State::Failed);
    ASSERT_TRUE(stream->error().has_value());
    EXPECT_FALSE(stream->error()->isEmpty());
}

TEST_F(CommandEventStreamTest, AConnectionDroppedWhileTheConsumerWaitsEndsWithItsError)
{
    auto stream = open();
    const auto consumer = consume(*stream);
    events->send("event: command\ndata: " + envelope("one") + "\n");
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return consumer->ids.size() == 1; }));
    events->drop();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return consumer->over; }));
    EXPECT_EQ(stream->state(), CommandEventStream::State::Failed);
    EXPECT_EQ(consumer->ids, std::vector<QString> { QStringLiteral("one") });
}

TEST_F(CommandEventStreamTest, AStreamSilentForLongerThanItsIdleTimeOutEndsTimedOut)
{
    auto stream = open(std::chrono::seconds(2));
    const auto consumer = consume(*stream);
    events->send("event: command\ndata: " + envelope("one") + "\n\n");
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return consumer->over; }));
    EXPECT_EQ(consumer->ids, std::vector<QString> { QStringLiteral("one") });
    EXPECT_EQ(stream->state(), CommandEventStream::State::Failed);
    EXPECT_EQ(stream->error(), QStringLiteral("The request timed out."));
}

TEST_F(CommandEventStreamTest, CancellingTheConsumerClosesTheRequest)
{
    auto stream = open();
    CancellationSource cancel;
    const auto consumer = consume(*stream, cancel.token());
    events->sendLine("event: command");
    events->sendLine("data: " + envelope("one"));
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return consumer->ids.size() == 1; }));

    cancel.cancel();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return consumer->over; }));
    EXPECT_TRUE(events->waitUntilClosedByClient());
    EXPECT_EQ(stream->state(), CommandEventStream::State::Failed);
    EXPECT_EQ(stream->error(), QStringLiteral("Operation canceled"));

    // The stream is over: taking from it again gives none at once, also once the server has sent
    // more.
    events->sendLine("event: command");
    events->sendLine("data: " + envelope("two"));
    test::pumpEvents();
    const auto later = consume(*stream);
    EXPECT_TRUE(later->over);
    EXPECT_TRUE(later->ids.empty());
}

TEST_F(CommandEventStreamTest, DroppingTheStreamClosesTheRequestAndReleasesAWaitingConsumer)
{
    auto stream = open();
    const auto consumer = consume(*stream);
    ASSERT_TRUE(events->waitUntilOpened());
    stream.reset();
    EXPECT_TRUE(events->waitUntilClosedByClient());
    EXPECT_TRUE(TestScreenServer::waitUntil([&] { return consumer->over; }));
    EXPECT_TRUE(consumer->ids.empty());
}

} // namespace
} // namespace vorn
