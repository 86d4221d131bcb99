#include "protocol/ScreenClient.h"

#include "FakeClock.h"
#include "TaskOutcome.h"
#include "TestScreenServer.h"
#include "protocol/MemoryCookieStore.h"
#include "protocol/ScreenRequest.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <limits>

using namespace std::chrono_literals;

namespace vorn {
namespace {

const QByteArray assignedDeck = R"({"state":"assigned","board":{"id":"b","name":"Pantry"}})";

// A port on which nothing listens any more.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

JSONValue parsedBody(const RecordedRequest &request)
{
    auto parsed = JSONValue::parse(request.body);
    EXPECT_TRUE(parsed.ok()) << request.body.toStdString();
    return parsed.ok() ? parsed.value() : JSONValue();
}

ScriptedAnswer pairingAnswer(const QByteArray &cookie)
{
    return { 200, { { "Set-Cookie", "vorn_screen=" + cookie + "; Path=/; HttpOnly" } }, {} };
}

class ScreenClientTest : public testing::Test
{
protected:
    ScreenClientTest()
    {
        preset.id = QStringLiteral("tv");
        preset.form = DrawForm::Native;
        preset.width = 1920;
        preset.height = 1080;
        preset.engineUserAgent = QStringLiteral("Engine/1.0");
        preset.input = ScreenInput::Remote;
        preset.modules = { QStringLiteral("chime") };
    }

    ScreenClient client(const QUrl &base) { return ScreenClient(base, preset.id, cookies, clock); }
    ScreenClient client() { return client(server.baseUrl()); }
    QString storedCookie()
    {
        return cookies.loadNow(client().cookieKey()).value_or(QStringLiteral("<none>"));
    }

    TestScreenServer server;
    MemoryCookieStore cookies;
    FakeClock clock;
    DevicePreset preset;
};

TEST_F(ScreenClientTest, FirstDeckCallPairsThenSendsIdentityHeadersAndTheNewCookie)
{
    server.enqueue("GET", "/screen", pairingAnswer("abc"));
    server.enqueue("GET", "/screen/deck", { 200, { { "Content-Type", "application/json" } }, assignedDeck });

    const auto loaded = completed(client().loadDeck(preset, {}));
    ASSERT_TRUE(loaded.ok()) << loaded.error().description().toStdString();
    EXPECT_EQ(loaded->deck.state, QStringLiteral("assigned"));
    EXPECT_EQ(loaded->deck.board->name, QStringLiteral("Pantry"));
    EXPECT_EQ(loaded->body, assignedDeck);
    EXPECT_EQ(storedCookie(), QStringLiteral("abc"));

    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/screen");
    EXPECT_EQ(requests[0].header("User-Agent"),
        "Engine/1.0 VornClient/0.1 (player; remote; chime; deck; clock; live; capture)");
    EXPECT_FALSE(requests[0].hasHeader("Cookie"));
    EXPECT_FALSE(requests[0].hasHeader("Vorn-Report"));

    EXPECT_EQ(requests[1].path, "/screen/deck");
    EXPECT_EQ(requests[1].header("User-Agent"), requests[0].header("User-Agent"));
    EXPECT_EQ(requests[1].header("Vorn-Report"), preset.report().toUtf8());
    EXPECT_EQ(requests[1].header("Cookie"), "vorn_screen=abc");
}

TEST_F(ScreenClientTest, StoredCookieIsSentWithoutPairing)
{
    cookies.saveNow(client().cookieKey(), QString());
    server.enqueue("GET", "/screen/deck", { 200, {}, assignedDeck });
    ASSERT_TRUE(completed(client().loadDeck(preset, {})).ok());
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    // An empty stored cookie is still a stored cookie.
    EXPECT_EQ(requests[0].header("Cookie"), "vorn_screen=");
}

TEST_F(ScreenClientTest, ControlCharactersNeverReachTheUserAgentHeader)
{
    preset.engineUserAgent = QStringLiteral("Engine\r\nX-Injected: 1");
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    server.enqueue("GET", "/screen/deck", { 200, {}, assignedDeck });
    ASSERT_TRUE(completed(client().loadDeck(preset, {})).ok());
    const RecordedRequest request = server.requests().value(0);
    EXPECT_FALSE(request.hasHeader("X-Injected"));
    EXPECT_FALSE(request.header("User-Agent").contains('\r'));
    EXPECT_TRUE(request.header("User-Agent").startsWith("EngineX-Injected: 1 VornClient/"));
}

TEST_F(ScreenClientTest, PairingTakesTheDeviceCookieOutOfSetCookieHeaders)
{
    struct Case
    {
        const char *what;
        int status;
        HeaderList headers;
        std::optional<QString> cookie; // none: pairing fails and the old cookie stays
    };
    const Case cases[] = {
        { "attributes after ';', any status", 500, { { "Set-Cookie", "vorn_screen=abc; Path=/; HttpOnly" } },
            QStringLiteral("abc") },
        { "a cookie after ','", 200, { { "Set-Cookie", "other=1; Path=/, vorn_screen=def" } },
            QStringLiteral("def") },
        { "repeated headers, the device cookie second", 200,
            { { "Set-Cookie", "other=1" }, { "Set-Cookie", "vorn_screen=ghi" } }, QStringLiteral("ghi") },
        // Repeated headers are joined with ",", which ends the cookie before the next header.
        { "repeated headers, the device cookie first", 200,
            { { "Set-Cookie", "vorn_screen=jkl" }, { "Set-Cookie", "other=2" } }, QStringLiteral("jkl") },
        { "the first of two device cookies", 200,
            { { "Set-Cookie", "vorn_screen=one" }, { "Set-Cookie", "vorn_screen=two" } },
            QStringLiteral("one") },
        { "a longer name ending in vorn_screen", 200, { { "Set-Cookie", "old_vorn_screen=mno" } },
            QStringLiteral("mno") },
        { "header name in another case", 200, { { "set-cookie", "vorn_screen=pqr" } },
            QStringLiteral("pqr") },
        { "nothing trimmed or decoded", 200, { { "Set-Cookie", "vorn_screen=a%20\"b c\";x" } },
            QStringLiteral("a%20\"b c\"") },
        { "empty value", 200, { { "Set-Cookie", "vorn_screen=; Path=/" } }, std::nullopt },
        { "empty value before ','", 200, { { "Set-Cookie", "vorn_screen=,other=1" } }, std::nullopt },
        { "the name in another case", 200, { { "Set-Cookie", "VORN_SCREEN=abc" } }, std::nullopt },
        { "no Set-Cookie", 200, {}, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        cookies.saveNow(client().cookieKey(), QStringLiteral("old"));
        server.enqueue("GET", "/screen", { c.status, c.headers, "ignored" });
        const auto paired = completed(client().pair(preset));
        if (c.cookie) {
            EXPECT_TRUE(paired.ok());
            EXPECT_EQ(storedCookie(), *c.cookie);
        } else {
            ASSERT_FALSE(paired.ok());
            EXPECT_EQ(paired.error().description(), QStringLiteral("The server gave no device cookie."));
            EXPECT_EQ(storedCookie(), QStringLiteral("old"));
        }
    }
}

TEST_F(ScreenClientTest, Unauthorised401PairsAgainAndRetriesOnce)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("stale"));
    server.enqueue("GET", "/screen/deck", { 401, {}, {} });
    server.enqueue("GET", "/screen", pairingAnswer("fresh"));
    server.enqueue("GET", "/screen/deck", { 200, {}, assignedDeck });

    const auto loaded = completed(client().loadDeck(preset, {}));
    ASSERT_TRUE(loaded.ok()) << loaded.error().description().toStdString();
    EXPECT_EQ(loaded->deck.state, QStringLiteral("assigned"));
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].header("Cookie"), "vorn_screen=stale");
    EXPECT_EQ(requests[1].path, "/screen");
    EXPECT_EQ(requests[2].header("Cookie"), "vorn_screen=fresh");

    // A second 401 is final, and the second pairing's cookie stays.
    server.enqueue("GET", "/screen/deck", { 401, {}, {} });
    server.enqueue("GET", "/screen", pairingAnswer("newer"));
    server.enqueue("GET", "/screen/deck", { 401, {}, {} });
    const auto refused = completed(client().loadDeck(preset, {}));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().description(), QStringLiteral("HTTP 401."));
    EXPECT_EQ(storedCookie(), QStringLiteral("newer"));
    EXPECT_EQ(server.requestCount(), 6);
}

TEST_F(ScreenClientTest, FailedRepairingEndsTheCallWithoutTheStaleCookie)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("stale"));
    server.enqueue("GET", "/screen/deck", { 401, {}, {} });
    server.enqueue("GET", "/screen", { 200, {}, {} });
    const auto loaded = completed(client().loadDeck(preset, {}));
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().clientError(), ScreenClientError::noCookie());
    EXPECT_FALSE(cookies.loadNow(client().cookieKey()));
}

TEST_F(ScreenClientTest, RevokedDeckIsReturnedAndTheNextCallPairsAgain)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    server.enqueue("GET", "/screen/deck", { 200, {}, R"({"state":"revoked"})" });
    const auto revoked = completed(client().loadDeck(preset, {}));
    ASSERT_TRUE(revoked.ok());
    EXPECT_EQ(revoked->deck.state, QStringLiteral("revoked"));
    EXPECT_FALSE(cookies.loadNow(client().cookieKey()));

    server.enqueue("GET", "/screen", pairingAnswer("again"));
    server.enqueue("GET", "/screen/deck", { 200, {}, R"({"state":"unclaimed","code":"K7"})" });
    const auto next = completed(client().loadDeck(preset, {}));
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(next->deck.code, QStringLiteral("K7"));
    EXPECT_EQ(server.requests().value(1).path, "/screen");
    EXPECT_EQ(storedCookie(), QStringLiteral("again"));
}

TEST_F(ScreenClientTest, AnswersOtherThan200FailWithTheirStatusAndRedirectsAreNotFollowed)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    const QByteArray elsewhere = server.url(QStringLiteral("elsewhere")).toEncoded();
    const std::pair<ScriptedAnswer, QString> cases[] = {
        { { 304, {}, {} }, QStringLiteral("HTTP 304.") },
        { { 500, {}, assignedDeck }, QStringLiteral("HTTP 500.") },
        { { 404, {}, {} }, QStringLiteral("HTTP 404.") },
        { ScriptedAnswer::redirect(302, elsewhere), QStringLiteral("HTTP 302.") },
        { ScriptedAnswer::redirect(307, elsewhere), QStringLiteral("HTTP 307.") },
    };
    for (const auto &[answer, text] : cases) {
        server.enqueue("GET", "/screen/deck", answer);
        const auto loaded = completed(client().loadDeck(preset, {}));
        ASSERT_FALSE(loaded.ok()) << text.toStdString();
        EXPECT_EQ(loaded.error().description(), text);
        EXPECT_EQ(storedCookie(), QStringLiteral("c")) << text.toStdString();
    }
    for (const RecordedRequest &request : server.requests())
        EXPECT_EQ(request.path, "/screen/deck");
}

TEST_F(ScreenClientTest, AddressThatIsNotHttpSendsNothingAndCountsAsNoHttpAnswer)
{
    for (const char *address : { "ftp://127.0.0.1/", "file:///tmp/", "data:text/plain,x" }) {
        SCOPED_TRACE(address);
        const QUrl base(QString::fromLatin1(address));
        cookies.removeNow(client(base).cookieKey());
        // Pairing needs an HTTP answer to find a cookie in.
        const auto unpaired = completed(client(base).loadDeck(preset, {}));
        ASSERT_FALSE(unpaired.ok());
        EXPECT_EQ(unpaired.error().description(), QStringLiteral("The server gave no device cookie."));

        cookies.saveNow(client(base).cookieKey(), QStringLiteral("c"));
        const auto loaded = completed(client(base).loadDeck(preset, {}));
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().description(), QStringLiteral("HTTP 0."));
        const auto action = completed(client(base).sendAction({}));
        ASSERT_TRUE(action.ok());
        EXPECT_EQ(action->status, 0);
        const auto capture = completed(client(base).sendCapture(QStringLiteral("x"), "img"));
        ASSERT_TRUE(capture.ok());
        EXPECT_EQ(*capture, 0);
    }
}

TEST_F(ScreenClientTest, UnreadableDeckFailsWithTheReadersErrorAndKeepsTheCookie)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    server.enqueue("GET", "/screen/deck", { 200, {}, R"({"state":"revoked","code":5})" });
    const auto loaded = completed(client().loadDeck(preset, {}));
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().kind(), ScreenClientFailure::Kind::Decoding);
    EXPECT_TRUE(loaded.error().description().contains(QStringLiteral("code")));
    EXPECT_EQ(storedCookie(), QStringLiteral("c"));
}

TEST_F(ScreenClientTest, OfflineFailsAtOnceWithoutSleepingOrSending)
{
    const ScreenClient screen = client();
    const auto loaded = started(screen.loadDeck(preset, { true, 5 }));
    ASSERT_TRUE(loaded->has_value());
    ASSERT_FALSE((*loaded)->ok());
    EXPECT_EQ((*loaded)->error().description(), QStringLiteral("Offline (simulated)."));
    EXPECT_EQ(clock.sleeperCount(), 0);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ScreenClientTest, DelayIsSleptInSecondsBeforeTheFirstRequestAndNotCounted)
{
    server.enqueue("GET", "/screen", pairingAnswer("abc"));
    server.enqueue("GET", "/screen/deck", { 200, {}, assignedDeck });
    const ScreenClient screen = client();
    const auto loaded = started(screen.loadDeck(preset, { false, 1.5 }));
    EXPECT_EQ(clock.sleeperCount(), 1);
    clock.advance(1499ms);
    EXPECT_EQ(clock.sleeperCount(), 1);
    EXPECT_EQ(server.requestCount(), 0);

    clock.advance(1ms);
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return loaded->has_value(); }));
    ASSERT_TRUE((*loaded)->ok());
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_LT((*loaded)->value().ms, 1500);
}

TEST_F(ScreenClientTest, CancellingEndsTheDelayOrAbortsTheRequestInFlight)
{
    CancellationSource duringDelay;
    const ScreenClient screen = client();
    const auto delayed = started(screen.loadDeck(preset, { false, 30 }, duringDelay.token()));
    duringDelay.cancel();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return delayed->has_value(); }));
    ASSERT_FALSE((*delayed)->ok());
    EXPECT_TRUE((*delayed)->error().isCancelled());
    EXPECT_EQ(server.requestCount(), 0);

    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    server.enqueueNeverAnswer("GET", "/screen/deck");
    CancellationSource inFlight;
    const auto requested = started(screen.loadDeck(preset, {}, inFlight.token()));
    ASSERT_TRUE(server.waitForRequestCount(1));
    inFlight.cancel();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return requested->has_value(); }));
    ASSERT_FALSE((*requested)->ok());
    EXPECT_EQ((*requested)->error().kind(), ScreenClientFailure::Kind::Transport);
}

TEST_F(ScreenClientTest, CookieKeyIsTheHostAsWrittenAndThePreset)
{
    const std::pair<const char *, const char *> cases[] = {
        { "http://127.0.0.1:3001", "127.0.0.1/tv" },
        { "https://127.0.0.1/", "127.0.0.1/tv" },
        { "https://Screens.Example.com:8443/api/v2/", "screens.example.com/tv" },
        { "http://user:secret@host.example/", "host.example/tv" },
        { "http://[::1]:3001/", "::1/tv" },
        { "file:///srv/screens", "local/tv" },
        { "not an address", "local/tv" },
    };
    for (const auto &[address, key] : cases)
        EXPECT_EQ(client(QUrl(QString::fromLatin1(address))).cookieKey(), QString::fromLatin1(key))
            << address;
}

TEST_F(ScreenClientTest, PathsAreAppendedToTheAddresssOwnPath)
{
    for (const char *basePath : { "api/v2", "api/v2/" }) {
        const QUrl base = server.url(QString::fromLatin1(basePath));
        cookies.saveNow(client(base).cookieKey(), QStringLiteral("c"));
        server.enqueue("GET", "/api/v2/screen/deck", { 200, {}, assignedDeck });
        EXPECT_TRUE(completed(client(base).loadDeck(preset, {})).ok()) << basePath;
        EXPECT_EQ(server.requests().constLast().path, "/api/v2/screen/deck");
    }
}

TEST_F(ScreenClientTest, ActionPostsTheMapAsJsonWithTheCookieOnly)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    server.enqueue("POST", "/screen/action", { 201, {}, "fine \xE2\x9C\x93 \xFF" });
    const JSONValue::Object body { { QStringLiteral("kind"), JSONValue(QStringLiteral("key")) },
        { QStringLiteral("key"), JSONValue(QStringLiteral("up")) }, { QStringLiteral("n"), JSONValue(2) } };
    const auto answer = completed(client().sendAction(body));
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer->status, 201);
    EXPECT_EQ(answer->text, QStringLiteral("fine \u2713 \uFFFD"));

    const RecordedRequest request = server.requests().value(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/screen/action");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Cookie"), "vorn_screen=c");
    EXPECT_FALSE(request.hasHeader("Vorn-Report"));
    EXPECT_FALSE(request.header("User-Agent").contains("VornClient"));
    EXPECT_EQ(parsedBody(request), JSONValue(body));
}

TEST_F(ScreenClientTest, ActionReportsEmptyAnswersUnwritableBodiesAndNoConnection)
{
    server.enqueue("POST", "/screen/action", { 204, {}, {} });
    const auto empty = completed(client().sendAction({ { QStringLiteral("x"), JSONValue(1) } }));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->status, 204);
    EXPECT_EQ(empty->text, QString());
    // No cookie stored: none sent.
    EXPECT_FALSE(server.requests().value(0).hasHeader("Cookie"));

    // A map JSON cannot hold goes without a body.
    server.enqueue("POST", "/screen/action", { 200, {}, "ok" });
    const auto unwritable = completed(
        client().sendAction({ { QStringLiteral("x"), JSONValue(std::numeric_limits<double>::infinity()) } }));
    ASSERT_TRUE(unwritable.ok());
    EXPECT_EQ(unwritable->status, 200);
    EXPECT_EQ(server.requests().value(1).body, QByteArray());

    QUrl closed = server.baseUrl();
    closed.setPort(closedPort());
    const auto refused = completed(client(closed).sendAction({}));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind(), ScreenClientFailure::Kind::Transport);
}

TEST_F(ScreenClientTest, PicturePostsTheImageInBase64)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    server.enqueue("POST", "/screen/capture", { 202, {}, "ignored" });
    const QByteArray image("\xFF\xD8\xFF\xE0 picture", 12);
    const auto sent = completed(client().sendCapture(QStringLiteral("cmd-7"), image));
    ASSERT_TRUE(sent.ok());
    EXPECT_EQ(*sent, 202);

    const RecordedRequest request = server.requests().value(0);
    EXPECT_EQ(request.path, "/screen/capture");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Cookie"), "vorn_screen=c");
    EXPECT_EQ(parsedBody(request),
        JSONValue(JSONValue::Object {
            { QStringLiteral("v"), JSONValue(1) },
            { QStringLiteral("command"), JSONValue(QStringLiteral("cmd-7")) },
            { QStringLiteral("image"), JSONValue(QStringLiteral("/9j/4CBwaWN0dXJl")) },
        }));

    QUrl closed = server.baseUrl();
    closed.setPort(closedPort());
    const auto refused = completed(client(closed).sendCapture(QStringLiteral("cmd-7"), image));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind(), ScreenClientFailure::Kind::Transport);
}

TEST_F(ScreenClientTest, AcknowledgementsCarryTheReplyAndNoneSendsNothing)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    server.setDefaultAnswer("POST", "/screen/ack", { 500, {}, {} });

    EXPECT_TRUE(completed(client().sendAck(QStringLiteral("a-1"), CommandReply::none())).ok());
    EXPECT_EQ(server.requestCount(), 0);

    // The answer's status is not looked at.
    EXPECT_TRUE(completed(client().sendAck(QStringLiteral("a-2"), CommandReply::done())).ok());
    const QString message = QStringLiteral("Vorn Player was set to fail it. \"quoted\"");
    EXPECT_TRUE(completed(client().sendAck(QStringLiteral("a-3"), CommandReply::failed(message))).ok());

    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path, "/screen/ack");
    EXPECT_EQ(requests[0].header("Cookie"), "vorn_screen=c");
    EXPECT_EQ(parsedBody(requests[0]),
        JSONValue(JSONValue::Object {
            { QStringLiteral("v"), JSONValue(1) },
            { QStringLiteral("type"), JSONValue(QStringLiteral("ack")) },
            { QStringLiteral("id"), JSONValue(QStringLiteral("a-2")) },
            { QStringLiteral("status"), JSONValue(QStringLiteral("done")) },
        }));
    EXPECT_EQ(parsedBody(requests[1]),
        JSONValue(JSONValue::Object {
            { QStringLiteral("v"), JSONValue(1) },
            { QStringLiteral("type"), JSONValue(QStringLiteral("ack")) },
            { QStringLiteral("id"), JSONValue(QStringLiteral("a-3")) },
            { QStringLiteral("status"), JSONValue(QStringLiteral("failed")) },
            { QStringLiteral("error"), JSONValue(message) },
        }));

    // Without a server, the acknowledgement completes as a failure on its way.
    QUrl closed = server.baseUrl();
    closed.setPort(closedPort());
    const auto refused = completed(client(closed).sendAck(QStringLiteral("a-4"), CommandReply::done()));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind(), ScreenClientFailure::Kind::Transport);
}

TEST_F(ScreenClientTest, AnswerTooLargeToHoldFailsOnItsWay)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    QByteArray incompressible(ScreenRequest::maxAnswerBytes + 1, Qt::Uninitialized);
    for (qsizetype i = 0; i < incompressible.size(); ++i)
        incompressible[i] = char((i * 7919) ^ (i >> 9));
    const ScriptedAnswer cases[] = {
        { 200, { { "Content-Type", "application/octet-stream" } }, incompressible },
        // Sent compressed; unpacked it would pass the HTTP client's own safety limit.
        { 200, { { "Content-Type", "application/json" } }, QByteArray(20'000'000, ' ') },
    };
    for (const ScriptedAnswer &answer : cases) {
        server.enqueue("GET", "/screen/deck", answer);
        // 32 MiB through the sanitizers takes 10 s and more on a busy machine.
        const auto loaded = completed(client().loadDeck(preset, {}), std::chrono::minutes(2));
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().kind(), ScreenClientFailure::Kind::Transport)
            << loaded.error().description().toStdString();
    }
}

TEST_F(ScreenClientTest, EventStreamNeedsAStoredCookieAndA200)
{
    const auto noCookie = completed(client().events(preset));
    ASSERT_FALSE(noCookie.ok());
    EXPECT_EQ(noCookie.error().description(), QStringLiteral("The server gave no device cookie."));
    EXPECT_EQ(server.requestCount(), 0);

    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    server.enqueue("GET", "/screen/events", { 401, {}, "data: ignored\n" });
    const auto refused = completed(client().events(preset));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().description(), QStringLiteral("HTTP 401."));
    // The stream never pairs again and leaves the cookie alone.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(storedCookie(), QStringLiteral("c"));
}

TEST_F(ScreenClientTest, EventStreamDeliversPushedCommandsAndCancellingClosesIt)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    auto pushed = server.enqueueEventStream("GET", "/screen/events");
    auto opened = completed(client().events(preset));
    ASSERT_TRUE(opened.ok()) << opened.error().description().toStdString();
    std::unique_ptr<CommandEventStream> stream = std::move(opened).value();

    const RecordedRequest request = server.requests().value(0);
    EXPECT_EQ(request.header("Accept"), "text/event-stream");
    EXPECT_EQ(request.header("User-Agent"), preset.headerUserAgent().toUtf8());
    EXPECT_EQ(request.header("Cookie"), "vorn_screen=c");

    pushed->sendLine("event: command");
    pushed->sendLine(
        R"(data: {"v":1,"type":"command","id":"c-1","module":"chime","action":"play","args":{}})");
    const auto command = completed(stream->next());
    ASSERT_TRUE(command.has_value() && command->ok());
    EXPECT_EQ((*command)->id, QStringLiteral("c-1"));

    CancellationSource listening;
    const auto waiting = started(stream->next(listening.token()));
    EXPECT_FALSE(waiting->has_value());
    listening.cancel();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return waiting->has_value(); }));
    EXPECT_EQ(**waiting, std::nullopt);
    EXPECT_TRUE(pushed->waitUntilClosedByClient());
}

TEST_F(ScreenClientTest, CancellingWhileTheStreamOpensAbortsTheRequest)
{
    cookies.saveNow(client().cookieKey(), QStringLiteral("c"));
    server.enqueueNeverAnswer("GET", "/screen/events");
    const ScreenClient screen = client();
    CancellationSource source;
    const auto opening = started(screen.events(preset, source.token()));
    ASSERT_TRUE(server.waitForRequestCount(1));
    source.cancel();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return opening->has_value(); }));
    ASSERT_FALSE((*opening)->ok());
    EXPECT_EQ((*opening)->error().kind(), ScreenClientFailure::Kind::Transport);
}

TEST(ScreenClientErrorTest, TextsAreFixed)
{
    EXPECT_EQ(ScreenClientError::status(500).description(), QStringLiteral("HTTP 500."));
    EXPECT_EQ(ScreenClientError::status(0).description(), QStringLiteral("HTTP 0."));
    EXPECT_EQ(ScreenClientError::status(10000).description(), QStringLiteral("HTTP 10000."));
    EXPECT_EQ(ScreenClientError::offline().description(), QStringLiteral("Offline (simulated)."));
    EXPECT_EQ(
        ScreenClientError::noCookie().description(), QStringLiteral("The server gave no device cookie."));
}

} // namespace
} // namespace vorn
