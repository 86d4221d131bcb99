/*
 * Tests live sessions on a NativeScreen, in which someone else draws on the screen, looks at it
 * and receives its key presses. A session can come from a "live.start" command or from the live
 * part of a deck, and both change the same state: the session in state().live and what it draws in
 * state().drawing. Commands go in through handle(), a deck's part through applyLive(), and keys
 * and pictures go out as requests to a local test server. The screen is built but not started, so
 * the requests counted here come from keys and pictures and not from polling.
 */
#include "NativeScreenFixture.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vorn;
using namespace vorn::test;

namespace {

// value() throws on a text that does not parse, so a mistyped literal stops the test instead of
// passing on an empty value.
ScreenValue object(const char *json)
{
    return ScreenValue::parse(QByteArray(json)).value();
}

// The tests compare the reply with its whole text, so the wording is part of what they check. Both
// rendering and looking give this one when no session is on.
const QString notLive = QStringLiteral("This screen isn't live now.");
const QString unreadable = QStringLiteral("Vorn Player couldn't read that tree.");

class NativeScreenLiveTest : public testing::Test, public NativeScreenFixture
{
protected:
    NativeScreenLiveTest() { screen = std::make_unique<NativeScreen>(*model, model->preset()); }

    // Fits commands that finish without the network. A "live.look" that gets as far as its upload
    // has to wait for the server and is started by hand instead.
    CommandReply handleNow(const CommandEnvelope &envelope)
    {
        auto reply = started(screen->handle(envelope, QStringLiteral("stream")));
        EXPECT_TRUE(reply->has_value());
        return reply->value_or(CommandReply::none());
    }

    // Sends the same id each time, which works because live commands are not checked for repeats.
    // "until" is a plain text here, not a time.
    CommandReply startSession(const char *session = "s1", const char *by = "Ann")
    {
        return handleNow(command(QStringLiteral("start"), QStringLiteral("live.start"),
            { { QStringLiteral("session"), QString::fromUtf8(session) },
                { QStringLiteral("by"), QString::fromUtf8(by) },
                { QStringLiteral("until"), QStringLiteral("soon") } }));
    }

    // The tree is fixed and readable, so whether a render succeeds depends on the session and the
    // definition alone.
    CommandReply render(const char *definition)
    {
        return handleNow(command(QStringLiteral("render"), QStringLiteral("live.render"),
            { { QStringLiteral("tree"), object(R"({"type":"text","text":"hi"})") },
                { QStringLiteral("definition"), object(definition) } }));
    }

    // The bodies posted as live input or exit, in the order in which the server received them;
    // other paths are left out.
    QList<JSONValue> actions() const
    {
        QList<JSONValue> result;
        for (const RecordedRequest &request : server.requests()) {
            if (request.path == "/screen/action")
                result.append(JSONValue::parse(request.body).value());
        }
        return result;
    }
};

TEST_F(NativeScreenLiveTest, StartWithoutArgumentsUsesTheDefaults)
{
    // With no arguments the session and its end are empty texts, not missing ones, and "by" falls
    // back to a name that can be shown.
    EXPECT_EQ(handleNow(command(QStringLiteral("a"), QStringLiteral("live.start"))), CommandReply::done());
    ASSERT_TRUE(screen->state().live.has_value());
    EXPECT_EQ(screen->state().live->session, QString());
    EXPECT_EQ(screen->state().live->until, QString());
    EXPECT_EQ(screen->state().live->by, QStringLiteral("Your AI"));
    EXPECT_FALSE(screen->state().live->doc.has_value());
    EXPECT_FALSE(screen->state().drawing.has_value());
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Live: Your AI took the screen."));

    // "by" that is not a text counts as absent.
    handleNow(command(QStringLiteral("b"), QStringLiteral("live.start"), { { QStringLiteral("by"), 7 } }));
    EXPECT_EQ(screen->state().live->by, QStringLiteral("Your AI"));
}

TEST_F(NativeScreenLiveTest, LiveCommandsBypassReception)
{
    // Compared with the count at the end, so lines logged before the test do not matter.
    const qsizetype before = model->entries().size();
    startSession();
    startSession();
    handleNow(command(QStringLiteral("end"), QStringLiteral("live.end")));
    // Both ids are sent twice. Reception would answer a repeat with none and log nothing, whereas
    // here each of the two starts and two ends adds its line, even the end that finds no session.
    handleNow(command(QStringLiteral("end"), QStringLiteral("live.end")));

    EXPECT_TRUE(model->commands().isEmpty());
    for (const LogEntry &entry : model->entries())
        EXPECT_FALSE(entry.text.startsWith(QStringLiteral("Command"))) << entry.text.toStdString();
    EXPECT_EQ(model->entries().size(), before + 4);
}

TEST_F(NativeScreenLiveTest, EndStopsTheSessionItNames)
{
    struct Case
    {
        const char *label;
        bool sessionOn;
        // Empty means that the command has no session argument at all.
        std::optional<ScreenValue> session;
        bool liveAfter;
    };
    // Only a text that names a different session keeps the present one going. A number, such as 3,
    // counts as no name, so the session ends.
    const Case cases[] = {
        { "naming the session in progress", true, ScreenValue(QStringLiteral("s1")), false },
        { "naming another session", true, ScreenValue(QStringLiteral("s2")), true },
        { "naming none", true, std::nullopt, false },
        { "with a session that is not a text", true, ScreenValue(3), false },
        { "with no session on", false, ScreenValue(QStringLiteral("s1")), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The case that names another session leaves its own running, so each round first clears
        // what the last one left.
        screen->applyLive(std::nullopt);
        if (c.sessionOn)
            startSession("s1");
        CommandEnvelope::Args args;
        if (c.session)
            args.emplace(QStringLiteral("session"), *c.session);

        // The reply and the log line are the same whether or not a session ended; only the state
        // tells the difference.
        EXPECT_EQ(
            handleNow(command(QStringLiteral("e"), QStringLiteral("live.end"), args)), CommandReply::done());
        EXPECT_EQ(screen->state().live.has_value(), c.liveAfter);
        EXPECT_EQ(model->entries().front().text, QStringLiteral("Live: session ended."));
    }
}

TEST_F(NativeScreenLiveTest, RenderNeedsASessionAndAReadableDefinition)
{
    EXPECT_EQ(render(R"({"data":{}})"), CommandReply::failed(notLive));
    EXPECT_FALSE(screen->state().drawing.has_value());

    startSession();
    EXPECT_EQ(render(R"({"data":{}})"), CommandReply::done());
    ASSERT_TRUE(screen->state().drawing.has_value());
    // A copy, since the later renders are checked against it after the screen has had the chance
    // to change its own.
    const LiveDrawing first = *screen->state().drawing;
    EXPECT_EQ(first.tree[QStringLiteral("text")], JSONValue(QStringLiteral("hi")));
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Live: drew a tree."));

    // A render that doesn't read keeps the drawing it had.
    EXPECT_EQ(render(R"({"name":"no data"})"), CommandReply::failed(unreadable));
    EXPECT_EQ(handleNow(command(QStringLiteral("r"), QStringLiteral("live.render"),
                  { { QStringLiteral("definition"), object(R"({"data":{}})") } })),
        CommandReply::failed(unreadable));
    EXPECT_EQ(screen->state().drawing, first);
}

TEST_F(NativeScreenLiveTest, DeckLivePartStartsKeepsAndEndsSessions)
{
    // A doc is a JSON text inside the live part, holding the tree and the definition that
    // "live.render" takes as two arguments.
    const QString doc = QStringLiteral(R"({"tree":{"type":"text"},"definition":{"data":{}}})");
    const QString otherDoc = QStringLiteral(R"({"tree":{"type":"grid"},"definition":{"data":{}}})");
    screen->applyLive(Deck::Live { QStringLiteral("s1"), QStringLiteral("Ann"), QStringLiteral("t"), doc });
    ASSERT_TRUE(screen->state().drawing.has_value());
    EXPECT_EQ(screen->state().drawing->tree[QStringLiteral("type")], JSONValue(QStringLiteral("text")));

    // The same session goes on with its first drawing; its new `by` replaces the old one.
    screen->applyLive(
        Deck::Live { QStringLiteral("s1"), QStringLiteral("Bo"), QStringLiteral("t"), otherDoc });
    EXPECT_EQ(screen->state().drawing->tree[QStringLiteral("type")], JSONValue(QStringLiteral("text")));
    EXPECT_EQ(screen->state().live->by, QStringLiteral("Bo"));

    // Another session starts afresh; an unreadable doc gives no drawing.
    screen->applyLive(Deck::Live {
        QStringLiteral("s2"), QStringLiteral("Bo"), QStringLiteral("t"), QStringLiteral("{not json") });
    EXPECT_EQ(screen->state().live->session, QStringLiteral("s2"));
    EXPECT_FALSE(screen->state().drawing.has_value());

    // A deck without a live part ends any session, also one of "live.start".
    startSession("s3");
    screen->applyLive(std::nullopt);
    EXPECT_FALSE(screen->state().live.has_value());
    EXPECT_FALSE(screen->state().drawing.has_value());
}

TEST_F(NativeScreenLiveTest, KeysPostLiveInputAndEscapeEndsTheSession)
{
    EXPECT_TRUE(screen->keyPress(Qt::Key_Left)); // handled, but nothing is sent without a session
    startSession();
    EXPECT_TRUE(screen->keyPress(Qt::Key_Left));
    EXPECT_TRUE(screen->keyPress(Qt::Key_Return));
    EXPECT_TRUE(screen->keyPress(Qt::Key_Space));
    // Return stands for select, but the keypad's Enter is a key of its own in Qt and is left
    // unhandled, just like a letter.
    EXPECT_FALSE(screen->keyPress(Qt::Key_A));
    EXPECT_FALSE(screen->keyPress(Qt::Key_Enter));
    // Waiting for all three keys before Escape makes sure the exit reaches the server last, which
    // the takeLast() below relies on.
    ASSERT_TRUE(server.waitForRequestCount(3));

    EXPECT_TRUE(screen->keyPress(Qt::Key_Escape));
    EXPECT_FALSE(screen->state().live.has_value()); // at once, before the server answers
    ASSERT_TRUE(server.waitForRequestCount(4));

    QList<JSONValue> keys;
    // The names under which Left, Return and Space are sent, in that order.
    for (const char *key : { "left", "select", "playPause" }) {
        const QByteArray message = R"({"v":1,"type":"live","name":"input","input":{"kind":"key","key":")"
            + QByteArray(key) + "\"}}";
        keys.append(JSONValue::parse(message).value());
    }
    QList<JSONValue> sent = actions();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent.takeLast(), JSONValue::parse(R"({"v":1,"type":"live","name":"exit"})").value());
    // Key requests may overtake each other.
    for (const JSONValue &key : keys)
        EXPECT_TRUE(sent.contains(key));
    EXPECT_EQ(server.requests().back().header("Content-Type"), QByteArray("application/json"));

    EXPECT_TRUE(screen->keyPress(Qt::Key_Escape)); // no session: nothing more is sent
    EXPECT_TRUE(screen->keyPress(Qt::Key_Up));
    // Four requests have come by now, so the wait has to run out. Escape and Up are still reported
    // as handled without a session.
    EXPECT_FALSE(server.waitForRequestCount(5, std::chrono::milliseconds(200)));
}

TEST_F(NativeScreenLiveTest, LookUploadsAPictureOfTheCanvas)
{
    EXPECT_EQ(
        handleNow(command(QStringLiteral("l0"), QStringLiteral("live.look"))), CommandReply::failed(notLive));

    startSession("s1", "Ann");
    // Without bytes there is no picture to send: the command fails and no upload begins.
    pictures.bytes = std::nullopt;
    EXPECT_EQ(handleNow(command(QStringLiteral("l1"), QStringLiteral("live.look"))),
        CommandReply::failed(QStringLiteral("Vorn Player couldn't take the picture.")));
    EXPECT_FALSE(server.waitForRequestCount(1, std::chrono::milliseconds(100)));

    // The log gives whole units of 1024 bytes, rounded down: 3000 / 1024 is 2.9, logged as 2 KB.
    pictures.bytes = QByteArray(3000, 'j');
    // The answers are used in turn: the first look gets the 200, the second the 503.
    server.enqueue("POST", "/screen/capture", { 200, {}, {} });
    server.enqueue("POST", "/screen/capture", { 503, {}, {} });
    auto first = started(
        screen->handle(command(QStringLiteral("l2"), QStringLiteral("live.look")), QStringLiteral("stream")));
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return first->has_value(); }));
    EXPECT_EQ(**first, CommandReply::done());
    EXPECT_EQ(model->entries().front().text, QStringLiteral("live.look: took a picture (2 KB), HTTP 200."));
    EXPECT_FALSE(model->entries().front().failed);
    // The picture is asked for in the size of the preset and with the name from the session. No
    // drawing goes along, as nothing was rendered.
    EXPECT_EQ(pictures.lastSize, QSize(1920, 1080));
    EXPECT_EQ(pictures.lastBy, QStringLiteral("Ann"));
    EXPECT_FALSE(pictures.lastDrawing.has_value());
    // The body carries the id of the command, which ties the picture to the request for it, and
    // the image as base64 text.
    const JSONValue body = JSONValue::parse(server.requests().front().body).value();
    EXPECT_EQ(body[QStringLiteral("command")], JSONValue(QStringLiteral("l2")));
    EXPECT_EQ(
        body[QStringLiteral("image")], JSONValue(QString::fromLatin1(QByteArray(3000, 'j').toBase64())));

    auto second = started(
        screen->handle(command(QStringLiteral("l3"), QStringLiteral("live.look")), QStringLiteral("stream")));
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return second->has_value(); }));
    // The picture itself worked, but the command counts as done only when the server takes it. The
    // log line is therefore marked as failed too.
    EXPECT_EQ(**second, CommandReply::failed(QStringLiteral("Sending the picture failed: HTTP 503.")));
    EXPECT_EQ(model->entries().front().text, QStringLiteral("live.look: took a picture (2 KB), HTTP 503."));
    EXPECT_TRUE(model->entries().front().failed);
}

TEST_F(NativeScreenLiveTest, LookRefusesPresetSizesNoPictureCanHave)
{
    startSession();
    const QString noPicture = QStringLiteral("Vorn Player couldn't take the picture.");
    // The third value is 4294968576, whose low 32 bits are 1280. Cut down to an int it would pass
    // for a normal width, so the range has to be checked on the 64-bit value.
    const qint64 sides[] = { 0, -1080, (qint64(1) << 32) + 1280, std::numeric_limits<qint64>::max() };
    for (const qint64 side : sides) {
        SCOPED_TRACE(side);
        DevicePreset preset = model->preset();
        preset.width = side;
        screen->setPreset(preset);
        // Cleared so that an unchanged default size afterwards proves that no picture was asked
        // for.
        pictures.lastSize = {};
        EXPECT_EQ(handleNow(command(QStringLiteral("look"), QStringLiteral("live.look"))),
            CommandReply::failed(noPicture));
        EXPECT_EQ(pictures.lastSize, QSize());
    }
    EXPECT_FALSE(server.waitForRequestCount(1, std::chrono::milliseconds(100)));
}

TEST_F(NativeScreenLiveTest, UploadOutlivingItsScreenStillLogsThroughTheModel)
{
    startSession();
    server.enqueue("POST", "/screen/capture", { 200, {}, {} });
    auto reply = started(
        screen->handle(command(QStringLiteral("l"), QStringLiteral("live.look")), QStringLiteral("stream")));
    // The upload is under way and must not touch the screen any more. It still ends with done and
    // writes its line, because the model outlives the screen.
    screen.reset();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return reply->has_value(); }));
    EXPECT_EQ(**reply, CommandReply::done());
    EXPECT_EQ(model->entries().front().text, QStringLiteral("live.look: took a picture (2 KB), HTTP 200."));
}

TEST(NativeScreenJSONTest, CommandValuesConvertCaseByCase)
{
    // A missing argument gives no value at all, unlike the JSON null among the documents below,
    // which converts to a null value.
    EXPECT_FALSE(NativeScreen::jsonValue(std::nullopt).has_value());
    const char *documents[]
        = { R"("text")", "1.5", "true", "null", R"([1,"a",[null]])", R"({"a":{"b":[false]}})" };
    // Reads the same text once with each parser; the converted value must equal the one read
    // directly, down to the nested lists and objects.
    for (const char *document : documents) {
        SCOPED_TRACE(document);
        EXPECT_EQ(NativeScreen::jsonValue(ScreenValue::parse(QByteArray(document)).value()),
            JSONValue::parse(QByteArray(document)).value());
    }
}

} // namespace
