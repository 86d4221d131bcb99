/*
 * Tests a started NativeScreen against a local test server. One loop fetches the deck, another
 * looks every 3 s whether it may open the event stream, and commands from either are handled the
 * same way and acknowledged with a POST to /screen/ack. Requests run in real time, but the waits
 * of the loops run on a simulated clock that moves only when a test advances it. The helpers let
 * both loops come to rest after each simulated second, so that the log lines fall on exact
 * seconds. Answers are queued on the server before the step that needs them; once a queue is
 * empty, the default answer for that path applies.
 */
#include "player/NativeScreen.h"

#include "CountingCookieStore.h"
#include "NativeScreenFixture.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

ScriptedAnswer json(const QByteArray &body, int status = 200)
{
    return { status, { { "Content-Type", "application/json" } }, body };
}

// One server-sent event. The empty line ends it, and the envelope has to stay on one line, since a
// line break would end its data field.
QByteArray commandEvent(const QByteArray &envelope)
{
    return "event: command\ndata: " + envelope + "\n\n";
}

// The parts are joined without escaping, so args must already be JSON. The module and the action
// become the command's name: "screen" and "wake" are logged as screen.wake.
QByteArray envelope(const char *id, const char *module, const char *action, const QByteArray &args = "{}")
{
    return R"({"v":1,"type":"command","id":")" + QByteArray(id) + R"(","module":")" + module
        + R"(","action":")" + action + R"(","args":)" + args + "}";
}

const QByteArray unclaimedDeck = R"({"state":"unclaimed","code":"ABC123"})";
// Has no cards, live part or commands, so polling it changes nothing but the state and the waiting
// time.
const QByteArray assignedDeck = R"({"state":"assigned","board":{"id":"b","name":"Meals"}})";

class NativeScreenTest : public testing::Test, public NativeScreenFixture
{
protected:
    // The first GET /screen hands out the cookie that the later requests must carry. The events
    // path answers 500 by default, so a test that wants an open stream has to queue one; otherwise
    // the stream loop logs a failure at every try.
    NativeScreenTest()
    {
        server.setDefaultAnswer(
            "GET", "/screen", { 200, { { "Set-Cookie", "vorn_screen=c00kie; Path=/" } }, {} });
        server.setDefaultAnswer("POST", "/screen/ack", { 200, {}, {} });
        server.setDefaultAnswer("POST", "/screen/capture", { 200, {}, {} });
        server.setDefaultAnswer("GET", "/screen/events", { 500, {}, {} });
        m_start = clock.wallNow();
    }

    // Returns with the first deck call answered and both loops waiting. It can't be used when a
    // test leaves that call unanswered, as settle() would time out.
    void startScreen()
    {
        screen = std::make_unique<NativeScreen>(*model, model->preset());
        screen->start();
        settle();
    }

    // Starts the screen on an assigned deck and lets the 3 s pass after which its stream opens.
    std::shared_ptr<TestEventStream> startWithOpenStream()
    {
        server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
        // Queued before the start, so that the first try finds it and not the default 500.
        auto stream = server.enqueueEventStream("GET", "/screen/events");
        startScreen();
        step(3);
        return stream;
    }

    // Waits until every loop is asleep again (or reading an open stream), so that nothing of the
    // present moment is still under way.
    void settle()
    {
        // The two sleepers are the poll loop and the stream loop; while the stream is open, the
        // latter reads instead of sleeping, which leaves one. A timeout ends only this helper, and
        // the calling test runs on.
        ASSERT_TRUE(TestScreenServer::waitUntil(
            [&] { return clock.sleeperCount() == (model->streamLive() ? 1 : 2); }));
    }

    // Moves one second at a time because a loop starts its next wait from the clock's present
    // time. Advancing 35 s in one go would let a call due after 5 s happen at 35, and the waits
    // after it would shift too.
    void step(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1s);
            settle();
        }
    }

    // The moments, in whole seconds from the start, of the log lines that begin with `prefix`.
    QList<qint64> times(const QString &prefix) const
    {
        // The log has its newest line first; prepending turns the result into the order of time.
        QList<qint64> result;
        for (const LogEntry &entry : model->entries()) {
            if (entry.text.startsWith(prefix))
                result.prepend(m_start.secsTo(entry.at));
        }
        return result;
    }

    QList<JSONValue> bodies(const QByteArray &method, const QByteArray &path) const
    {
        QList<JSONValue> result;
        for (const RecordedRequest &request : server.requests(method, path))
            result.append(JSONValue::parse(request.body).value());
        return result;
    }

private:
    // Taken before the screen starts, so that its first deck call counts as second 0.
    QDateTime m_start;
};

// The body expected for an acknowledgement: without an error it says done, with one it says failed
// and carries the text.
JSONValue ack(const char *id, const char *error = nullptr)
{
    JSONValue::Object body {
        { QStringLiteral("v"), JSONValue(1) },
        { QStringLiteral("type"), JSONValue(QStringLiteral("ack")) },
        { QStringLiteral("id"), JSONValue(QString::fromUtf8(id)) },
        { QStringLiteral("status"), JSONValue(error ? QStringLiteral("failed") : QStringLiteral("done")) },
    };
    if (error)
        body.emplace(QStringLiteral("error"), JSONValue(QString::fromUtf8(error)));
    return JSONValue(std::move(body));
}

TEST_F(NativeScreenTest, PollsEveryFiveSecondsWhileUnclaimedAndThirtyOtherwise)
{
    server.enqueue("GET", "/screen/deck", json(unclaimedDeck));
    server.enqueue("GET", "/screen/deck", json(unclaimedDeck));
    server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
    startScreen();
    step(75);

    // The unclaimed decks at 0 and 5 are each followed by a wait of 5 s, the assigned ones at 10,
    // 40 and 70 by one of 30 s.
    EXPECT_EQ(times(QStringLiteral("Deck ")), (QList<qint64> { 0, 5, 10, 40, 70 }));
    // The cookie is fetched once and then used for every deck call.
    EXPECT_EQ(server.requests("GET", "/screen").size(), 1);
    EXPECT_EQ(
        server.requests("GET", "/screen/deck").front().header("Cookie"), QByteArray("vorn_screen=c00kie"));
}

TEST_F(NativeScreenTest, WaitAfterAFailureFollowsTheKeptDeck)
{
    server.enqueue("GET", "/screen/deck", json("{}", 500));
    server.enqueue("GET", "/screen/deck", json(unclaimedDeck));
    server.enqueue("GET", "/screen/deck", json("{}", 500));
    server.enqueue("GET", "/screen/deck", json(assignedDeck));
    server.enqueue("GET", "/screen/deck", json("{}", 500));
    server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));

    startScreen();
    // Before any deck, the error is all the screen has.
    EXPECT_FALSE(screen->state().deck.has_value());
    EXPECT_EQ(screen->state().error, QStringLiteral("HTTP 500."));
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Deck failed: HTTP 500."));
    EXPECT_TRUE(model->entries().front().failed);
    EXPECT_EQ(model->lastError(), QStringLiteral("Deck failed: HTTP 500."));

    step(35);
    // A failure keeps the deck it had and marks it with the error.
    EXPECT_EQ(screen->state().deck->state, QStringLiteral("unclaimed"));
    EXPECT_EQ(screen->state().error, QStringLiteral("HTTP 500."));

    step(66);
    // Second 0 fails with no deck to go by, so the wait is 30 s. At 30 the deck is unclaimed, and
    // the failure at 35 keeps it and its wait of 5 s. At 40 it is assigned, so the failure at 70
    // is followed by 30 s again. Failed calls are counted too, because their lines also begin with
    // "Deck ".
    EXPECT_EQ(times(QStringLiteral("Deck ")), (QList<qint64> { 0, 30, 35, 40, 70, 100 }));
    // One successful call clears the error from both the screen and the model.
    EXPECT_FALSE(screen->state().error.has_value());
    EXPECT_FALSE(model->lastError().has_value());
}

TEST_F(NativeScreenTest, EachCallReadsThePresetAndTheNetworkAfresh)
{
    server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
    startScreen();

    // Changes the model's preset after the screen was built with the old one; the next call has to
    // use the new one without a restart.
    DevicePreset edited = model->preset();
    edited.engineUserAgent = QStringLiteral("EditedEngine/2");
    model->setPreset(edited);
    model->setNetwork({ true, 0 });
    step(30);
    // The one request is that of the start: while offline, the call fails before anything is sent.
    EXPECT_EQ(server.requests("GET", "/screen/deck").size(), 1);
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Deck failed: Offline (simulated)."));
    EXPECT_EQ(screen->state().error, QStringLiteral("Offline (simulated)."));

    model->setNetwork({ false, 0 });
    step(30);
    const QList<RecordedRequest> calls = server.requests("GET", "/screen/deck");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls.back().header("User-Agent").startsWith("EditedEngine/2 "));
    EXPECT_FALSE(screen->state().error.has_value());
}

TEST_F(NativeScreenTest, ReadsTheNativeDeckOnlyForAnAssignedDeck)
{
    // Three decks, fetched at 0, 30 and 60 s: a full native one, one marked native but not
    // assigned, and one whose card lacks a template and values.
    server.enqueue("GET", "/screen/deck",
        json(R"({"state":"assigned","form":"native","board":{"id":"b","name":"B"},)"
             R"("cards":[{"id":"1","seconds":8,"template":"t","values":{}}]})"));
    server.enqueue("GET", "/screen/deck", json(R"({"state":"sleeping","form":"native"})"));
    // Reads as a deck (a card needs only an id there) but not as a native deck.
    server.enqueue("GET", "/screen/deck", json(R"({"state":"assigned","cards":[{"id":"1","seconds":8}]})"));
    // An open stream logs no failures of its own: the stream loop's 3 s retries would meet the deck
    // calls at 30 s and 60 s, and the order of their answers is up to the network.
    const auto stream = server.enqueueEventStream("GET", "/screen/events");

    startScreen();
    ASSERT_TRUE(screen->state().native.has_value());
    EXPECT_EQ(screen->state().native->form, QStringLiteral("native"));
    EXPECT_EQ(screen->state().native->cards->size(), 1u);

    step(30);
    EXPECT_EQ(screen->state().deck->state, QStringLiteral("sleeping"));
    EXPECT_FALSE(screen->state().native.has_value());

    step(30);
    EXPECT_EQ(screen->state().deck->state, QStringLiteral("assigned"));
    EXPECT_FALSE(screen->state().native.has_value());
    EXPECT_TRUE(model->streamLive());
    // A deck that does not read as native is no failure; the screen simply has no native deck.
    EXPECT_FALSE(screen->state().error.has_value());
    EXPECT_FALSE(model->lastError().has_value());
}

TEST_F(NativeScreenTest, AppliesTheLivePartBeforeTheDecksCommands)
{
    // The render command works only within a session, and the session comes in the same deck. If
    // the commands went first, r1 would be acknowledged as failed.
    server.enqueue("GET", "/screen/deck",
        json(R"({"state":"assigned","live":{"session":"s","by":"Ann","until":"later"},"commands":[)"
            + envelope("r1", "live", "render", R"({"tree":{"type":"text"},"definition":{"data":{}}})") + ","
            + envelope("c1", "chime", "play") + "]}"));
    startScreen();
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return server.requests("POST", "/screen/ack").size() == 2; }));

    EXPECT_EQ(screen->state().live->by, QStringLiteral("Ann"));
    ASSERT_TRUE(screen->state().drawing.has_value());
    EXPECT_EQ(screen->state().drawing->tree[QStringLiteral("type")], JSONValue(QStringLiteral("text")));
    const QList<JSONValue> acks = bodies("POST", "/screen/ack");
    // Looked up without regard to order, as the two acknowledgements may arrive either way round.
    EXPECT_TRUE(acks.contains(ack("r1")));
    EXPECT_TRUE(acks.contains(ack("c1")));
    // The record in front is the chime: the render is a live command and leaves no record.
    EXPECT_EQ(model->commands().front().via, QStringLiteral("deck"));
}

TEST_F(NativeScreenTest, OwnCancellationIsSilent)
{
    // The poll loop hangs in this call and never sleeps, so the test starts the screen itself
    // instead of using startScreen().
    server.enqueueNeverAnswer("GET", "/screen/deck");
    screen = std::make_unique<NativeScreen>(*model, model->preset());
    screen->start();
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return server.requests("GET", "/screen/deck").size() == 1; }));
    const qsizetype lines = model->entries().size();

    screen.reset();
    // The stream loop's wait is cancelled too and has to leave the clock. Events run once more
    // after that, so that a late log line would be caught.
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return clock.sleeperCount() == 0; }));
    pumpEvents();

    EXPECT_EQ(model->entries().size(), lines);
    EXPECT_FALSE(model->lastError().has_value());
    EXPECT_FALSE(model->streamLive());
}

TEST_F(NativeScreenTest, OwnCancellationOfTheStreamIsSilent)
{
    for (const bool opened : { false, true }) {
        SCOPED_TRACE(opened ? "while open" : "while opening");
        server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
        std::shared_ptr<TestEventStream> stream;
        if (opened)
            stream = server.enqueueEventStream("GET", "/screen/events");
        else
            server.enqueueNeverAnswer("GET", "/screen/events");
        startScreen();
        // Advances the clock without settling: in the round whose stream never gets an answer, the
        // stream loop is neither asleep nor live, and settle() would wait in vain.
        clock.advance(std::chrono::seconds(3));
        ASSERT_TRUE(TestScreenServer::waitUntil([&] {
            return opened ? model->streamLive() : !server.requests("GET", "/screen/events").isEmpty();
        }));
        const qsizetype lines = model->entries().size();

        screen.reset();
        pumpEvents();

        EXPECT_EQ(model->entries().size(), lines);
        EXPECT_FALSE(model->lastError().has_value());
        EXPECT_FALSE(model->streamLive());
        // Going away must also close a connection that was open, not just stop reading from it.
        if (stream) {
            EXPECT_TRUE(stream->waitUntilClosedByClient());
        }
    }
}

TEST_F(NativeScreenTest, ANewGenerationRestartsTheLoopsAtOnce)
{
    server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
    startScreen();
    // Puts the restart out of step with the first loop, whose next call would be due at 30 s,
    // which is 20 s after the reload. A loop left over would show up as an extra call within the
    // 29 s stepped below.
    step(10);
    ASSERT_EQ(server.requests("GET", "/screen/deck").size(), 1);
    const QString oldKey = screen->pollKey();

    model->reload();
    // The restart forgets the deck at once; the new loop's first call may be answered as soon as
    // events run.
    EXPECT_NE(screen->pollKey(), oldKey);
    EXPECT_FALSE(screen->state().deck.has_value());
    pumpEvents(); // the old loops' cancelled waits end
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return server.requests("GET", "/screen/deck").size() == 2; }));
    settle();

    // One poll loop runs, not two: the next call comes 30 s after the restart, once.
    step(29);
    EXPECT_EQ(server.requests("GET", "/screen/deck").size(), 2);
    step(1);
    EXPECT_EQ(server.requests("GET", "/screen/deck").size(), 3);
}

TEST_F(NativeScreenTest, StreamWaitsQuietlyUntilItsConditionsHoldInOrder)
{
    // The store is handed over when a model is built, so counting its loads takes a new model,
    // which then needs its server and preset set again.
    CountingCookieStore counting(cookies);
    model = std::make_unique<PlayerModel>(settings, counting, clock, sounds, pictures);
    model->setServer(server.baseUrl());
    model->setSelectedID(QStringLiteral("appletv"));
    server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
    startScreen();
    const qsizetype lines = model->entries().size();

    // Offline is looked at first: the cookie store is not even asked.
    model->setNetwork({ true, 0 });
    counting.loads = 0;
    // Nine seconds hold three looks of the stream loop, at 3, 6 and 9. The poll loop stays out of
    // it, its next call being due at 30 s.
    step(9);
    EXPECT_EQ(counting.loads, 0);

    // Without a device cookie the loop neither asks the server nor logs a failure.
    model->setNetwork({ false, 0 });
    // The cookie is stored under the server's host and the id of the selected preset.
    cookies.removeNow(QStringLiteral("127.0.0.1/appletv"));
    step(9);
    // One load for each look: the cookie is read afresh every time, so one that turns up later
    // would be found.
    EXPECT_EQ(counting.loads, 3);
    EXPECT_TRUE(server.requests("GET", "/screen/events").isEmpty());
    EXPECT_EQ(model->entries().size(), lines);

    // The counting store is local and goes before the fixture's members do. The screen uses the
    // model and the model uses the store, so they are taken down in that order first.
    screen.reset();
    pumpEvents();
    model.reset();
}

TEST_F(NativeScreenTest, StreamOpensOnceClaimedAndItsCommandsAreAcknowledgedByReply)
{
    server.enqueue("GET", "/screen/deck", json(unclaimedDeck));
    server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
    const auto stream = server.enqueueEventStream("GET", "/screen/events");

    startScreen();
    // The stream loop looked at 3 s and found the deck unclaimed. The assigned deck comes at 5 s,
    // and the next look is at 6.
    step(5);
    EXPECT_TRUE(server.requests("GET", "/screen/events").isEmpty());
    step(1); // the stream loop looks every 3 s
    ASSERT_TRUE(model->streamLive());
    EXPECT_EQ(times(QStringLiteral("Live stream open.")), QList<qint64> { 6 });
    EXPECT_EQ(
        server.requests("GET", "/screen/events").front().header("Cookie"), QByteArray("vorn_screen=c00kie"));

    stream->send(commandEvent(envelope("c1", "chime", "play")));
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return server.requests("POST", "/screen/ack").size() == 1; }));
    // The policy counts when a command arrives, so it changes only after the previous command has
    // been dealt with.
    model->setReplyPolicy(ReplyPolicy::Failed);
    stream->send(commandEvent(envelope("c2", "screen", "sleep")));
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return server.requests("POST", "/screen/ack").size() == 2; }));
    model->setReplyPolicy(ReplyPolicy::None);
    stream->send(commandEvent(envelope("c3", "screen", "sleep")));
    // The None policy sends no acknowledgement to wait for, so the new record shows that the
    // command has arrived.
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return model->commands().size() == 3; }));
    model->setReplyPolicy(ReplyPolicy::Ask);
    stream->send(commandEvent(envelope("c4", "screen", "sleep")));
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return model->isWaiting(QStringLiteral("c4")); }));
    model->answer(QStringLiteral("c4"), CommandReply::done());
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return server.requests("POST", "/screen/ack").size() == 3; }));

    // c3 is missing because a reply of none is not sent. The order is certain here, as each
    // acknowledgement was awaited before the next command went out.
    EXPECT_EQ(bodies("POST", "/screen/ack"),
        (QList<JSONValue> { ack("c1"), ack("c2", "Vorn Player was set to fail it."), ack("c4") }));
    EXPECT_EQ(model->commands().front().via, QStringLiteral("stream"));
    // Comes from c4 alone, the one sleep that was answered with done.
    EXPECT_TRUE(model->asleep());
}

TEST_F(NativeScreenTest, StreamStaysShutWhileOfflineAndDropsTheCommandThatFindsItOffline)
{
    server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
    const auto first = server.enqueueEventStream("GET", "/screen/events");
    // For the reopening at the end; without it the next try would get the default 500.
    const auto second = server.enqueueEventStream("GET", "/screen/events");
    startScreen();
    step(3);
    ASSERT_TRUE(model->streamLive());

    model->setNetwork({ true, 0 });
    step(1); // nothing happens until the next command
    EXPECT_TRUE(model->streamLive());
    first->send(commandEvent(envelope("c1", "chime", "play")));
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return !model->streamLive(); }));
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Live stream ended; reconnecting."));
    EXPECT_TRUE(first->waitUntilClosedByClient());
    // The step below needs the stream loop to be back in its wait; otherwise its 3 s would start
    // at an uncertain moment.
    settle();

    step(10);
    // Several looks have passed by now, and none of them asked the server while offline.
    EXPECT_EQ(server.requests("GET", "/screen/events").size(), 1);
    model->setNetwork({ false, 0 });
    step(3);
    EXPECT_EQ(server.requests("GET", "/screen/events").size(), 2);
    EXPECT_TRUE(model->streamLive());
    // The command that met the offline network is lost: it has no acknowledgement, record or
    // sound, and reopening the stream does not bring it back.
    EXPECT_TRUE(server.requests("POST", "/screen/ack").isEmpty());
    EXPECT_TRUE(model->commands().isEmpty());
    EXPECT_TRUE(sounds.played.isEmpty());
}

// A command too large to read goes unanswered; the log says why, and the stream goes on.
TEST_F(NativeScreenTest, AStreamEventDroppedForItsSizeIsLoggedAndTheStreamGoesOn)
{
    const auto stream = startWithOpenStream();
    ASSERT_TRUE(model->streamLive());

    // The padding alone is 1572864 bytes, half as much again as the limit of 1048576.
    const QByteArray huge
        = envelope("c1", "chime", "play", R"({"pad":")" + QByteArray(3 * 1024 * 1024 / 2, 'x') + R"("})");
    stream->send(commandEvent(huge));
    // Shows that the reader finds the start of the next event after skipping the large one.
    stream->send(commandEvent(envelope("c2", "chime", "play")));
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return server.requests("POST", "/screen/ack").size() == 1; }));
    EXPECT_EQ(bodies("POST", "/screen/ack"), QList<JSONValue> { ack("c2") });
    EXPECT_TRUE(model->streamLive());
    // Searched for, because the command that follows adds its own line in front of it.
    const auto dropped = std::find_if(model->entries().begin(), model->entries().end(),
        [](const LogEntry &entry) { return entry.text.startsWith(QStringLiteral("Live stream: Dropped")); });
    ASSERT_NE(dropped, model->entries().end());
    // The size is that of the envelope, without the event and data field names around it.
    EXPECT_EQ(dropped->text,
        QStringLiteral("Live stream: Dropped an event of %1 bytes, over the limit of 1048576.")
            .arg(huge.size()));
    EXPECT_TRUE(dropped->failed);
}

// The command that finds the network offline is what leaves the stream, even when the connection
// broke right behind it: that is an end, not a failure.
TEST_F(NativeScreenTest, CommandFindingTheNetworkOfflineEndsTheStreamEvenIfItBrokeBehindIt)
{
    const auto stream = startWithOpenStream();
    ASSERT_TRUE(model->streamLive());

    model->setNetwork({ true, 0 });
    stream->send(commandEvent(envelope("c1", "chime", "play")));
    // The loop may find the command and the broken connection together. It has to take the command
    // first, or the log would show a failure.
    stream->drop();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return !model->streamLive(); }));

    EXPECT_EQ(model->entries().front().text, QStringLiteral("Live stream ended; reconnecting."));
    EXPECT_FALSE(model->entries().front().failed);
    EXPECT_FALSE(model->lastError().has_value());
    EXPECT_TRUE(model->commands().isEmpty());
}

TEST_F(NativeScreenTest, StreamReopensThreeSecondsAfterItEndsOrFails)
{
    const auto stream = startWithOpenStream();
    ASSERT_TRUE(model->streamLive());

    stream->finish();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return !model->streamLive(); }));
    // Lets the stream loop begin its 3 s wait while the clock still stands at 3, so that the next
    // try falls on 6.
    settle();
    EXPECT_EQ(times(QStringLiteral("Live stream ended; reconnecting.")), QList<qint64> { 3 });

    // From now on the server answers 500, logged as a failure at every try.
    step(10);
    // The single queued stream is used up. Ten more seconds reach 13 and hold the tries at 6, 9
    // and 12, which shows that the wait does not grow after repeated failures.
    EXPECT_EQ(times(QStringLiteral("Live stream: HTTP 500.")), (QList<qint64> { 6, 9, 12 }));
    EXPECT_TRUE(model->entries().front().failed);
    EXPECT_FALSE(model->streamLive());
}

TEST_F(NativeScreenTest, EndToEndFromPairingToAnAcknowledgedStreamCommand)
{
    server.enqueue("GET", "/screen/deck", json(unclaimedDeck));
    server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
    const auto stream = server.enqueueEventStream("GET", "/screen/events");

    startScreen();
    EXPECT_EQ(screen->state().deck->code, QStringLiteral("ABC123"));
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Deck 0 ms: code ABC123"));
    // Covers the second poll at 5 s, which finds the deck assigned, and the stream loop's look at
    // 6 s.
    step(6);
    EXPECT_EQ(screen->state().deck->state, QStringLiteral("assigned"));
    ASSERT_TRUE(stream->waitUntilOpened());

    stream->send(commandEvent(envelope("w1", "screen", "wake")));
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return server.requests("POST", "/screen/ack").size() == 1; }));

    const QList<RecordedRequest> all = server.requests();
    QList<QByteArray> road;
    for (const RecordedRequest &request : all)
        road.append(request.method + ' ' + request.path);
    // The whole traffic in order: the cookie, the unclaimed deck at 0 s, the assigned one at 5 s,
    // the stream at 6 s and the acknowledgement. An extra request of any kind would fail the
    // comparison.
    EXPECT_EQ(road,
        (QList<QByteArray> { "GET /screen", "GET /screen/deck", "GET /screen/deck", "GET /screen/events",
            "POST /screen/ack" }));
    EXPECT_EQ(all.last().header("Cookie"), QByteArray("vorn_screen=c00kie"));
    EXPECT_EQ(JSONValue::parse(all.last().body).value(), ack("w1"));
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Command screen.wake via stream."));
}

} // namespace
