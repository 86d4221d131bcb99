/*
 * Runs screen pages in the player's web view against local test servers and checks which of their
 * messages the player hears, answers or refuses. The page's script sends commands and deck
 * reports, and the tests compare its promises with the model's log, commands and last action. An
 * origin that the server's redirect leads to is heard, while one that the page leaves for by
 * itself, or a landing that a service worker served, is refused with one log line. The engine
 * works asynchronously, so the tests wait for a reply, a load or a log entry before they check
 * what came of it.
 */
#include "webdeck/PageBridge.h"

#include "QStringPrinting.h"
#include "WebDeckTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <ostream>

using namespace vorn;
using namespace vorn::test;

namespace {

// The three texts go into the JSON unescaped, so they must hold no quotes, backslashes or control
// characters. The arg() with several texts fills the places in one pass, so a "%2" inside an id
// would stay as it is.
QString commandJSON(const QString &id, const QString &module, const QString &action)
{
    return QStringLiteral(R"({"v":1,"type":"command","id":"%1","module":"%2","action":"%3","args":{}})")
        .arg(id, module, action);
}

// Whether `server`'s latest screen page went to a service worker's fetch: the engine asks for
// the document of a navigation itself as a "document".
bool fetchedByAWorker(const TestScreenServer &server)
{
    // A script's fetch() carries "empty" as its destination. The server must have had at least one
    // GET of /screen by now, since last() needs a list with something in it.
    return server.requests("GET", "/screen").last().header("Sec-Fetch-Dest") == QByteArray("empty");
}

// A command or a deck fetch starts under a key, and result() with the same key later gives what
// came of it. Several can therefore be under way at once and be read in any order.
class PageBridgeTest : public testing::Test, public WebDeckFixture
{
protected:
    // The JSON is full of double quotes, so it goes into the script as a string literal, like the
    // key. The closing "1" makes the script's value a plain number instead of whatever run()
    // returns.
    void run(const QString &key, const QString &json)
    {
        evaluate(QStringLiteral("run(") + DeckWebView::jsStringLiteral(key) + QStringLiteral(", ")
            + DeckWebView::jsStringLiteral(json) + QStringLiteral("); 1"));
    }

    // The page turns its list into JSON text and it is parsed again here. Each entry is an array
    // that starts with the number the page's message carried, which is how the tests tell the
    // order of the replies.
    QJsonArray replies()
    {
        return QJsonDocument::fromJson(
            evaluate(QStringLiteral("JSON.stringify(window.replies)")).toString().toUtf8())
            .array();
    }

    // Waits until the page shows a document of `origin` with the page's test functions.
    bool waitForDocumentOf(const QString &origin)
    {
        // The origin alone is not enough: it can already match while the document's scripts have
        // yet to run, and a call of run() would then fail.
        return waitUntil([&] {
            return evaluate(QStringLiteral("location.origin === ") + DeckWebView::jsStringLiteral(origin)
                + QStringLiteral(" && typeof window.run === 'function'"))
                .toBool();
        });
    }

    // The document showing, of `origin`, is not heard: its command gets no answer, its deck is not
    // noted, an action sent through it fails at once, and the one refusal logged is `refused`.
    void expectNotHeard(const QString &origin, const QString &refused)
    {
        run(QStringLiteral("chime"),
            commandJSON(QStringLiteral("c1"), QStringLiteral("chime"), QStringLiteral("play")));
        fetchDeck(QStringLiteral("deck"));
        // The page's fetch itself succeeds, as it needs nothing from the player. What has to be
        // ignored is the report of it, which is checked below by the missing last deck.
        EXPECT_EQ(result(QStringLiteral("deck")).toObject().value(QLatin1String("status")).toInt(), 200);
        started(model->sendAction(QStringLiteral("wave"), {}));
        // The clock stands still: only the answer given at once can come.
        ASSERT_TRUE(waitUntil([&] { return model->lastActionResult().has_value(); }));
        // Status 0 and an empty text, where an action that the server answered reads "200:
        // thanks".
        EXPECT_EQ(model->lastActionResult(), QStringLiteral("0: "));
        // Had the command been heard, its answer would have passed the relay's world by the time a
        // later script ran there and in the page.
        evaluate(QStringLiteral("1"), QWebEngineScript::ApplicationWorld);
        evaluate(QStringLiteral("1"));

        // An ignored command leaves no trace on either side: no reply in the page, and no entry in
        // the list, no sound and no deck in the player.
        EXPECT_EQ(evaluate(QStringLiteral("window.replies.length")).toInt(), 0);
        EXPECT_TRUE(model->commands().isEmpty());
        EXPECT_TRUE(sounds.played.isEmpty());
        EXPECT_FALSE(model->lastDeck().has_value());
        EXPECT_FALSE(host->bridge()->origins().contains(origin));
        QStringList refusals;
        // The whole log is searched, not just its newest entry. The command and the deck report
        // were both refused, yet the list must hold one line, so a refusal logged per message
        // would fail here.
        for (const LogEntry &entry : model->entries()) {
            if (entry.text.startsWith(QStringLiteral("Ignoring messages")) && entry.failed)
                refusals.append(entry.text);
        }
        EXPECT_EQ(refusals, QStringList { refused });
    }

    // For an origin that the player has no reason to trust. The text must match the player's line
    // to the letter, as expectNotHeard compares it whole.
    static QString notTheServer(const QString &origin)
    {
        return QStringLiteral("Ignoring messages from ") + origin
            + QStringLiteral(", which is not the screen server.");
    }

    // For a landing of the server's redirect that a service worker answered. The origin may well
    // be the right one, but no request shows how the page got there, so the reason given differs
    // from that of a foreign origin.
    static QString servedByAWorker(const QString &origin)
    {
        return QStringLiteral("Ignoring messages from ") + origin
            + QStringLiteral(", whose service worker served the page: the player can't tell whether the "
                             "screen server sent it there.");
    }

    // These two are the replies as the page's promise gets them; a failure carries its text under
    // "error".
    static QJsonObject done() { return QJsonObject { { QStringLiteral("status"), QStringLiteral("done") } }; }
    static QJsonObject failed(const QString &error)
    {
        return QJsonObject { { QStringLiteral("status"), QStringLiteral("failed") },
            { QStringLiteral("error"), error } };
    }
};

// Each case leads to exactly one kind of log line. Answers go through the page's own fetch; cases
// without one post a raw message to the bridge, which gives values that a fetch would not produce.
TEST_F(PageBridgeTest, DeckReportsAreNotedOrLogged)
{
    open();
    // 42 characters before the padding, 500,000 of padding and 2 after it make 500,044, so the cut
    // takes off the closing quote and brace. What is left is no longer JSON, and the line is a
    // failure without a code despite the status 200.
    const QByteArray longDeck = QByteArray(R"({"state":"unclaimed","code":"LONG","pad":")")
        + QByteArray(500000, 'x') + QByteArray(R"("})");
    const QJsonObject deckMessage { { QStringLiteral("status"), 200 },
        { QStringLiteral("body"), QString::fromLatin1(unclaimedDeck) } };
    const struct
    {
        const char *name;
        std::optional<ScriptedAnswer> answer; // fetched by the page; else `message` is posted as it is
        QJsonObject message;
        // The end of the expected line. A fetched deck takes a different time on each run, so its
        // case starts at "ms:"; the posted time of -1e300 reads as 0, so that case can spell out
        // "Deck 0 ms".
        const char *line;
        bool failed;
        bool noted; // the deck became the last deck
    } cases[] = {
        { "a deck", ScriptedAnswer { 200, {}, unclaimedDeck }, {}, "ms: code ABC123", false, true },
        { "401", ScriptedAnswer { 401, {}, "who?" }, {}, "Deck: HTTP 401, the page says hello again", false,
            false },
        { "500", ScriptedAnswer { 500, {}, unclaimedDeck }, {}, "Deck: HTTP 500", true, false },
        { "cut past 500,000 characters", ScriptedAnswer { 200, {}, longDeck }, {}, "Deck: HTTP 200", true,
            false },
        { "not a report", std::nullopt, {}, "Deck: HTTP 0", true, false },
        { "status beyond any number", std::nullopt, { { QStringLiteral("status"), 1e300 } }, "Deck: HTTP 0",
            true, false },
        { "time beyond any number", std::nullopt,
            QJsonObject { { QStringLiteral("status"), 200 },
                { QStringLiteral("body"), QString::fromLatin1(unclaimedDeck) },
                { QStringLiteral("ms"), -1e300 } },
            "Deck 0 ms: code ABC123", false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the message goes out, so that the wait below ends with this case's line and
        // not with one left by the case before. New entries come first in the list.
        const qsizetype before = model->entries().size();
        if (c.answer) {
            server.enqueue("GET", "/screen/deck", *c.answer);
            fetchDeck(QString::fromLatin1(c.name));
        } else {
            // The empty message has no status, which reads as 0 like the status of 1e300, hence
            // "Deck: HTTP 0" for both.
            host->bridge()->post(c.message);
        }
        ASSERT_TRUE(waitUntil([&] { return model->entries().size() > before; }));
        const LogEntry &line = model->entries().first();
        EXPECT_TRUE(line.text.endsWith(QString::fromLatin1(c.line))) << line.text.toStdString();
        EXPECT_EQ(line.failed, c.failed);
        // The first case leaves ABC123 as the last deck, so later cases can't expect none at all.
        // Had the cut deck been noted, its code LONG would show here.
        if (c.noted)
            EXPECT_EQ(model->lastDeck()->code, QStringLiteral("ABC123"));
        else
            EXPECT_TRUE(!model->lastDeck() || model->lastDeck()->code == QStringLiteral("ABC123"));
    }
}

// Two commands wait at the same time and are answered in the opposite order, so a bridge that gave
// each reply to the oldest promise would mix them up.
TEST_F(PageBridgeTest, RepliesReachTheRightPromisesInTheOrderTheyAreGiven)
{
    open();
    // With this policy a command stays open until answer() is called, which lets the test choose
    // the order.
    model->setReplyPolicy(ReplyPolicy::Ask);
    run(QStringLiteral("first"),
        commandJSON(QStringLiteral("p1"), QStringLiteral("chime"), QStringLiteral("play")));
    run(QStringLiteral("second"),
        commandJSON(QStringLiteral("p2"), QStringLiteral("screen"), QStringLiteral("sleep")));
    // Both must have arrived before the first answer, or the second command might not be waiting
    // yet when it is answered.
    ASSERT_TRUE(waitUntil(
        [&] { return model->isWaiting(QStringLiteral("p1")) && model->isWaiting(QStringLiteral("p2")); }));
    EXPECT_EQ(model->commands().first().via, QStringLiteral("page"));

    model->answer(QStringLiteral("p2"), CommandReply::done());
    EXPECT_EQ(result(QStringLiteral("second")), done());
    // Quotes, a backslash and a line break would each break or change a script if the reply were
    // pasted into it unescaped.
    const QString message = QStringLiteral("It's \"odd\" \\ here\nthere");
    model->answer(QStringLiteral("p1"), CommandReply::failed(message));
    EXPECT_EQ(result(QStringLiteral("first")), failed(message));
    // The page numbers its commands from 1 in the order it sends them. p2 was answered first, so
    // the list reads 2, then 1.
    EXPECT_EQ(replies().at(0).toArray().at(0).toInt(), 2);
    EXPECT_EQ(replies().at(1).toArray().at(0).toInt(), 1);
    // Answering p2 with "done" is what puts the player to sleep, as p2 was the sleep command.
    EXPECT_TRUE(model->asleep());
}

// The second promise must still settle, with null: a page waiting for it would otherwise hang. The
// command itself is neither run nor listed again.
TEST_F(PageBridgeTest, ARepeatedCommandIdIsAnsweredWithNoReply)
{
    open();
    const QString sleep
        = commandJSON(QStringLiteral("same"), QStringLiteral("screen"), QStringLiteral("sleep"));
    run(QStringLiteral("once"), sleep);
    EXPECT_EQ(result(QStringLiteral("once")), done());
    run(QStringLiteral("twice"), sleep);
    EXPECT_TRUE(result(QStringLiteral("twice")).isNull());
    EXPECT_EQ(model->commands().size(), 1);
}

// The page's number comes back with the reply, so it has to survive the way through a double and a
// qint64.
TEST_F(PageBridgeTest, PageNumbersOutsideTheSafeRangeReadAsZero)
{
    open();
    // 2^53 (9007199254740992) is the largest value here that is kept, while 2^54 reads as 0, like
    // the values no qint64 can hold. A fraction is cut off, 2.9 giving 2, and a string is not
    // converted, even if it spells a number.
    const struct
    {
        QJsonValue id;
        qint64 expected;
    } cases[] = {
        { 1e300, 0 },
        { -1e300, 0 },
        { 9007199254740992.0, 9007199254740992 },
        { 18014398509481984.0, 0 },
        { 2.9, 2 },
        { QStringLiteral("7"), 0 },
    };
    int index = 0;
    for (const auto &c : cases) {
        // A fresh command id for each case, n1 to n6, as a repeated one would get no reply and the
        // wait below would fail.
        const QString id = QStringLiteral("n%1").arg(++index);
        host->bridge()->post(QJsonObject { { QStringLiteral("kind"), QStringLiteral("command") },
            { QStringLiteral("id"), c.id },
            { QStringLiteral("json"), commandJSON(id, QStringLiteral("chime"), QStringLiteral("play")) } });
        ASSERT_TRUE(waitUntil([&] { return replies().size() == index; }));
        EXPECT_EQ(replies().last().toArray().at(0).toDouble(), double(c.expected)) << c.id.toDouble();
    }
    // All six commands played their sound: a number that reads as 0 spoils only the number, not
    // the command.
    EXPECT_EQ(sounds.played.size(), index);
}

TEST_F(PageBridgeTest, TheStringLiteralReadsBackExactlyInThePage)
{
    open();
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("single ' and double \" quotes"),
        QStringLiteral("back\\slash and \\u0041"),
        QStringLiteral("line\nfeed, return\r, tab\t"),
        QString::fromUtf16(u"line\u2028and paragraph\u2029separators"),
        QStringLiteral("</script><script>alert(1)</script>"),
        QString::fromUtf16(u"emoji \U0001F600 and nul \u0000 end"),
    };
    for (const QString &text : texts)
        EXPECT_EQ(evaluate(DeckWebView::jsStringLiteral(text)).toString(), text) << text.toStdString();
}

TEST_F(PageBridgeTest, AnActionGoesOutFromThePageWithItsCookies)
{
    // The cookie is HttpOnly, so no page script can read it or add it to a request. Finding it on
    // the POST below shows that the engine sent the action from the page.
    server.setDefaultAnswer("GET", "/screen",
        htmlAnswer({ { "Set-Cookie", "vorn_screen=page-cookie; Path=/screen; HttpOnly" } }));
    open();
    started(model->sendAction(
        QStringLiteral("wave"), { { QStringLiteral("hand"), JSONValue(QStringLiteral("left")) } }));
    ASSERT_TRUE(waitUntil([&] { return model->lastActionResult().has_value(); }));
    EXPECT_EQ(model->lastActionResult(), QStringLiteral("200: thanks"));
    const QList<RecordedRequest> posts = server.requests("POST", "/screen/action");
    ASSERT_EQ(posts.size(), 1);
    // The bytes are compared exactly, so the order of the keys counts too: args, name, type, v.
    EXPECT_EQ(
        posts.first().body, QByteArray(R"({"args":{"hand":"left"},"name":"wave","type":"action","v":1})"));
    EXPECT_TRUE(posts.first().header("Cookie").contains("vorn_screen=page-cookie"));
}

TEST_F(PageBridgeTest, AnActionIsAnsweredAtOnceWhenThePageHasNoBridge)
{
    {
        // The server lives only to the end of this block. Its address is taken while it still
        // listens, and the load then meets a port where nothing answers.
        const TestScreenServer gone;
        model->setServer(gone.baseUrl());
    }
    make();
    // The engine shows its own page for the refused connection.
    ASSERT_TRUE(waitUntil([&] { return failedLoads > 0; }));
    started(model->sendAction(QStringLiteral("wave"), {}));
    ASSERT_TRUE(waitUntil([&] { return model->lastActionResult().has_value(); }));
    // The fixture's clock stands still, so an answer that waited for a timeout would not come;
    // this one has to be given at once.
    EXPECT_EQ(model->lastActionResult(), QStringLiteral("0: "));
    EXPECT_EQ(model->entries().first().text, QStringLiteral("Action wave: 0 "));
    EXPECT_TRUE(model->entries().first().failed);
}

// The origin where the redirect ends is trusted for the deck, commands and actions. The same page
// then goes on to a third server, and that origin is not.
TEST_F(PageBridgeTest, TheBridgeFollowsTheServersRedirectButNotThePagesLaterNavigation)
{
    TestScreenServer landing;
    serveScreen(landing);
    landing.setDefaultAnswer(
        "GET", "/screen", htmlAnswer({ { "Set-Cookie", "vorn_screen=landing; Path=/screen; HttpOnly" } }));
    TestScreenServer elsewhere;
    serveScreen(elsewhere);
    server.setDefaultAnswer(
        "GET", "/screen", ScriptedAnswer::redirect(302, landing.url(QStringLiteral("screen")).toEncoded()));
    open();
    ASSERT_EQ(host->page()->url(), landing.url(QStringLiteral("screen")));

    // From here on the landing is treated like the server itself: its deck is noted, its command
    // is run and the action is posted to it.
    fetchDeck(QStringLiteral("deck"));
    ASSERT_TRUE(waitUntil([&] { return model->lastDeck().has_value(); }));
    run(QStringLiteral("sleep"),
        commandJSON(QStringLiteral("r1"), QStringLiteral("screen"), QStringLiteral("sleep")));
    EXPECT_EQ(result(QStringLiteral("sleep")), done());
    EXPECT_TRUE(model->asleep());
    started(model->sendAction(QStringLiteral("wave"), {}));
    ASSERT_TRUE(waitUntil([&] { return model->lastActionResult().has_value(); }));
    EXPECT_EQ(model->lastActionResult(), QStringLiteral("200: thanks"));
    EXPECT_EQ(landing.requests("POST", "/screen/action").size(), 1);
    // Cookies know no ports: the landing page's is the device cookie of the server's host, and
    // the picture goes to the server under it.
    ASSERT_TRUE(waitUntil([&] { return cookies.loadNow(account()) == QStringLiteral("landing"); }));
    run(QStringLiteral("look"),
        commandJSON(QStringLiteral("r2"), QStringLiteral("live"), QStringLiteral("look")));
    EXPECT_EQ(result(QStringLiteral("look")), done());
    // The picture goes to the configured server, not to the landing that shows the page, while the
    // action above went to the landing.
    const QList<RecordedRequest> uploads = server.requests("POST", "/screen/capture");
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads.first().header("Cookie"), QByteArray("vorn_screen=landing"));

    ASSERT_TRUE(visit(elsewhere.url(QStringLiteral("screen"))));
    // Counted after the visit, so that lines logged by the navigation itself don't count as
    // refusals.
    const qsizetype lines = model->entries().size();
    run(QStringLiteral("wake"),
        commandJSON(QStringLiteral("r3"), QStringLiteral("screen"), QStringLiteral("wake")));
    fetchDeck(QStringLiteral("again"));
    result(QStringLiteral("again"));
    ASSERT_TRUE(waitUntil([&] { return model->entries().size() > lines; }));
    EXPECT_EQ(model->entries().first().text,
        QStringLiteral("Ignoring messages from ") + TrustedOrigins::originOf(elsewhere.baseUrl())
            + QStringLiteral(", which is not the screen server."));
    // The command and the deck report add a single line between them. The wake command had no
    // effect either: the list still holds one command and the player still sleeps.
    EXPECT_EQ(model->entries().size(), lines + 1);
    EXPECT_EQ(model->commands().size(), 1);
    EXPECT_TRUE(model->asleep());
}

// A screen page that sends the player on to another origin by itself.
struct Leaving
{
    // Also the text that names the case in the test's output.
    const char *name;
    // Parts of the leaving page, where {url} stands for the address it leaves for and {script} for
    // the same as a page-script expression.
    const char *head;
    // Goes between the body tags; either part may be empty.
    const char *body;
    // The page leaves only when the player loads it again at the same address, after its
    // process ended.
    bool onReload;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Leaving.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const Leaving &leaving, std::ostream *out)
{
    *out << leaving.name;
}

class LeavingPageTest : public PageBridgeTest, public testing::WithParamInterface<Leaving>
{
protected:
    // {url} puts the bare address inside an HTML attribute, while {script} puts a quoted literal
    // into script code. A page part has to use the one that fits its place.
    QByteArray leavingPage(const QUrl &target) const
    {
        QString page = QStringLiteral("<!doctype html><html><head>") + QString::fromUtf8(GetParam().head)
            + QStringLiteral("</head><body>") + QString::fromUtf8(GetParam().body)
            + QStringLiteral("</body></html>");
        page.replace(QStringLiteral("{url}"), target.toString());
        page.replace(QStringLiteral("{script}"), DeckWebView::jsStringLiteral(target.toString()));
        return page.toUtf8();
    }
};

TEST_P(LeavingPageTest, TheOriginItLeavesForIsNotHeard)
{
    TestScreenServer elsewhere;
    serveScreen(elsewhere);
    const QUrl target = elsewhere.url(QStringLiteral("screen"));
    const ScriptedAnswer leaving { 200, { { "Content-Type", "text/html; charset=utf-8" } },
        leavingPage(target) };
    // Queued answers are used up in order: the first load gets an ordinary page, and the load
    // after the process ended gets the leaving one at the same address.
    if (GetParam().onReload) {
        server.enqueue("GET", "/screen", htmlAnswer());
        server.enqueue("GET", "/screen", leaving);
        open();
        endPageProcess();
    } else {
        server.enqueue("GET", "/screen", leaving);
        make();
    }
    const QString origin = TrustedOrigins::originOf(target);
    ASSERT_TRUE(waitUntil([&] { return elsewhere.requests("GET", "/screen").size() == 1; }));
    ASSERT_TRUE(waitForDocumentOf(origin));
    expectNotHeard(origin, notTheServer(origin));
    // The action sent from the refused document failed in the player and never reached the other
    // server.
    EXPECT_TRUE(elsewhere.requests("POST", "/screen/action").isEmpty());
}

// The three constants serve both suites of client redirects. This one waits for the load event and
// 100 ms more, so the first document is complete before it is replaced.
const Leaving replacedAfterTheLoad { "location.replace after the load", "",
    "<script>addEventListener('load', function () { setTimeout(function () { location.replace({script}); "
    "}, 100); });</script>",
    false };
// Needs no script: the engine itself leaves, with no delay.
const Leaving refreshedAtOnce { "a meta refresh of 0 s",
    "<meta http-equiv=\"refresh\" content=\"0;url={url}\">", "", false };
// Leaves before the rest of the body is parsed, so well before the load event.
const Leaving movedWhileParsed { "a script while the page is parsed", "",
    "<script>location.href = {script};</script><p>Screen</p>", false };

INSTANTIATE_TEST_SUITE_P(ClientRedirects, LeavingPageTest,
    testing::Values(replacedAfterTheLoad, refreshedAtOnce,
        Leaving {
            "a meta refresh of 1 s", "<meta http-equiv=\"refresh\" content=\"1;url={url}\">", "", false },
        movedWhileParsed,
        // No change of address marks where the reloaded page's document starts.
        Leaving { "a meta refresh of 0 s after a reload at the same address",
            "<meta http-equiv=\"refresh\" content=\"0;url={url}\">", "", true }));

// A fixture of its own keeps the two suites apart: tests of LeavingPageTest don't run again for
// it, and it has its own parameters. It doesn't look at onReload, which is false in the three it
// gets.
class LeavingForAWorkerTest : public LeavingPageTest
{
};

// The worker answers before the network, so no request tells of the document it serves.
TEST_P(LeavingForAWorkerTest, TheOriginALandingLeavesForIsNotHeard)
{
    TestScreenServer landing;
    TestScreenServer elsewhere;
    serveScreen(landing);
    serveScreen(elsewhere);
    serveWorker(elsewhere);
    const QUrl target = elsewhere.url(QStringLiteral("screen"));
    // The first load lands where the worker registers; the next one, after the page's process
    // ended, on a landing that leaves for it.
    server.enqueue("GET", "/screen", ScriptedAnswer::redirect(302, target.toEncoded()));
    // Answers the loads after the queued one: the first goes straight to the worker's origin, the
    // later ones to the landing.
    server.setDefaultAnswer(
        "GET", "/screen", ScriptedAnswer::redirect(302, landing.url(QStringLiteral("screen")).toEncoded()));
    landing.setDefaultAnswer(
        "GET", "/screen", { 200, { { "Content-Type", "text/html; charset=utf-8" } }, leavingPage(target) });
    open();
    ASSERT_TRUE(waitForWorker());
    endPageProcess();
    ASSERT_TRUE(waitUntil([&] { return landing.requests("GET", "/screen").size() == 1; }));
    const QString origin = TrustedOrigins::originOf(target);
    ASSERT_TRUE(waitForDocumentOf(origin));
    // Makes sure that the worker really served the document. If the network had, the refusal would
    // have another reason and another text.
    EXPECT_TRUE(fetchedByAWorker(elsewhere));
    expectNotHeard(origin, servedByAWorker(origin));
    EXPECT_TRUE(forgetWorker());
}

INSTANTIATE_TEST_SUITE_P(ClientRedirects, LeavingForAWorkerTest,
    testing::Values(replacedAfterTheLoad, refreshedAtOnce, movedWhileParsed));

// How the player comes to load the screen page again.
struct Again
{
    const char *name;
    // Either way the worker registered during the first load is still there for the second.
    bool newHost; // a new host on the same website data store, else a reload after the page's process ended
};

void PrintTo(const Again &again, std::ostream *out)
{
    *out << again.name;
}

class WorkerLandingTest : public PageBridgeTest, public testing::WithParamInterface<Again>
{
};

// The server redirects the player's load to a landing whose service worker answers from then on.
TEST_P(WorkerLandingTest, IsNotHeardAndTheLogSaysWhy)
{
    // The first load is answered over the network and lets the worker register. The second meets
    // the same redirect, but the worker answers for its end.
    TestScreenServer landing;
    serveScreen(landing);
    serveWorker(landing);
    server.setDefaultAnswer(
        "GET", "/screen", ScriptedAnswer::redirect(302, landing.url(QStringLiteral("screen")).toEncoded()));
    open();
    ASSERT_TRUE(waitForWorker());
    if (GetParam().newHost) {
        // The old host goes before the new one is made, so the two never share the store at the
        // same time.
        host.reset();
        make();
    } else {
        endPageProcess();
    }
    ASSERT_TRUE(waitForLoads(2));
    ASSERT_TRUE(fetchedByAWorker(landing));
    const QString origin = TrustedOrigins::originOf(landing.baseUrl());
    ASSERT_TRUE(waitForDocumentOf(origin));
    // The list is down to the server's own origin: trust that a landing earned in an earlier load
    // does not carry over to this one.
    EXPECT_EQ(host->bridge()->origins(), QStringList { TrustedOrigins::originOf(server.baseUrl()) });
    expectNotHeard(origin, servedByAWorker(origin));
    EXPECT_TRUE(forgetWorker());
}

INSTANTIATE_TEST_SUITE_P(LoadedAgain, WorkerLandingTest,
    testing::Values(
        Again { "after a reload", false }, Again { "after a new start on the same store", true }));

// Trust in a landing must end with the next load by the player, even if a worker answers that load
// and the player sees no request for it.
TEST_F(PageBridgeTest, ALoadThatTheServersWorkerAnswersLeavesNoEarlierLandingTrusted)
{
    TestScreenServer landing;
    serveScreen(landing);
    serveWorker(server);
    // Queued for one load alone; the visit below then gets the server's ordinary page, on which
    // its worker can register.
    server.enqueue(
        "GET", "/screen", ScriptedAnswer::redirect(302, landing.url(QStringLiteral("screen")).toEncoded()));
    open();
    // The landing sends the page to the server's own page, where the server's worker registers.
    ASSERT_TRUE(visit(server.url(QStringLiteral("screen"))));
    ASSERT_TRUE(waitForWorker());

    // The player's next load goes to that worker, and no request of it reaches the player.
    endPageProcess();
    // The landing, the visit to the server's page and the load after the process ended.
    ASSERT_TRUE(waitForLoads(3));
    ASSERT_TRUE(fetchedByAWorker(server));
    // Checked before the page goes back, as this is the moment when the earlier landing has to be
    // gone from the list.
    EXPECT_EQ(host->bridge()->origins(), QStringList { TrustedOrigins::originOf(server.baseUrl()) });
    ASSERT_TRUE(forgetWorker());

    // The page goes back to the old landing by itself.
    const QString origin = TrustedOrigins::originOf(landing.baseUrl());
    ASSERT_TRUE(visit(landing.url(QStringLiteral("screen"))));
    ASSERT_TRUE(waitForDocumentOf(origin));
    // The landing has no worker here, so the expected reason is that it is not the server,
    // although the server once redirected to it.
    expectNotHeard(origin, notTheServer(origin));
}

class LiveLookTest : public PageBridgeTest
{
protected:
    // The key names the promise in the page and the id names the command; the upload carries the
    // id.
    void look(const QString &key, const QString &id)
    {
        run(key, commandJSON(id, QStringLiteral("live"), QStringLiteral("look")));
    }
};

TEST_F(LiveLookTest, ThePictureIsUploadedWithThePagesCookieAndAnsweredByItsStatus)
{
    const DevicePreset preset = photoFrame();
    // Saved before the page opens, under the key for this server, preset and store, so that the
    // upload finds an identity.
    cookies.saveNow(PlayerModel::webCookieKey(model->server(), preset.id, model->storeID(preset.id)),
        QStringLiteral("page-identity"));
    open(preset);
    // The reply and the log line follow the upload's status. A redirect counts as a failure with
    // its own status, 302, and is not followed.
    const struct
    {
        ScriptedAnswer answer;
        QJsonValue reply;
        bool failedLine;
    } cases[] = {
        { { 200, {}, {} }, done(), false },
        { { 500, {}, {} }, failed(QStringLiteral("Sending the picture failed: HTTP 500.")), true },
        { ScriptedAnswer::redirect(302, "/elsewhere"),
            failed(QStringLiteral("Sending the picture failed: HTTP 302.")), true },
    };
    int index = 0;
    for (const auto &c : cases) {
        // One text, look-1 to look-3, serves as the promise's key and the command's id, and must
        // differ between cases because a repeated id gets no reply.
        const QString id = QStringLiteral("look-%1").arg(++index);
        SCOPED_TRACE(id.toStdString());
        server.enqueue("POST", "/screen/capture", c.answer);
        look(id, id);
        EXPECT_EQ(result(id), c.reply);

        // The latest upload belongs to this case, as its reply has already come and the cases run
        // one after another.
        const RecordedRequest upload = server.requests("POST", "/screen/capture").last();
        EXPECT_EQ(upload.header("Cookie"), QByteArray("vorn_screen=page-identity"));
        EXPECT_EQ(upload.header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = QJsonDocument::fromJson(upload.body).object();
        EXPECT_EQ(body.value(QLatin1String("v")).toInt(), 1);
        EXPECT_EQ(body.value(QLatin1String("command")).toString(), id);
        // The image travels as base64 text of a JPEG. Its width is the preset's, whatever size the
        // view has on the screen.
        const QImage picture = QImage::fromData(
            QByteArray::fromBase64(body.value(QLatin1String("image")).toString().toLatin1()), "JPEG");
        EXPECT_EQ(picture.width(), preset.width);

        const LogEntry &line = model->entries().first();
        EXPECT_TRUE(line.text.startsWith(QStringLiteral("live.look: took a picture (")))
            << line.text.toStdString();
        // The size in KB depends on how the picture compresses, so the text before it and the text
        // after it are checked and the number is left open.
        EXPECT_TRUE(line.text.endsWith(QStringLiteral(" KB), HTTP %1.").arg(c.answer.status)))
            << line.text.toStdString();
        EXPECT_EQ(line.failed, c.failedLine);
    }
    // A look is answered without being listed among the commands, unlike sleep or chime.
    EXPECT_TRUE(model->commands().isEmpty());
    // Both methods are checked, since a client that follows a 302 may turn the POST into a GET.
    EXPECT_TRUE(server.requests("GET", "/elsewhere").isEmpty());
    EXPECT_TRUE(server.requests("POST", "/elsewhere").isEmpty());
}

// Two reasons to fail, each with its own text for the page: no identity to send the picture under,
// and then, with an identity in place, no picture.
TEST_F(LiveLookTest, WithoutAnIdentityOrAPictureNothingIsSent)
{
    open();
    look(QStringLiteral("no cookie"), QStringLiteral("l1"));
    EXPECT_EQ(result(QStringLiteral("no cookie")),
        failed(QStringLiteral("Vorn Player doesn't have this screen's identity yet.")));

    // With the identity saved, the failures below can come from the sizes alone.
    cookies.saveNow(account(), QStringLiteral("page-identity"));
    // An empty size, a negative one, one of 10,000,000,000 pixels, and a width that no int can
    // hold. Each must end in a reply to the page, not in a crash or a promise left open.
    const struct
    {
        qint64 width;
        qint64 height;
    } sizes[] = { { 0, 800 }, { 1280, -1 }, { 100000, 100000 }, { std::numeric_limits<qint64>::max(), 1 } };
    int index = 0;
    for (const auto &size : sizes) {
        DevicePreset odd = photoFrame();
        odd.width = size.width;
        odd.height = size.height;
        // The preset changes under the open page, so each look takes its size from the preset at
        // that moment.
        host->setPreset(odd);
        const QString key = QStringLiteral("size-%1").arg(++index);
        look(key, key);
        EXPECT_EQ(result(key), failed(QStringLiteral("Vorn Player couldn't take the picture.")))
            << size.width;
    }
    // Checked once for all five looks: neither the one without an identity nor the four without a
    // picture sent anything.
    EXPECT_TRUE(server.requests("POST", "/screen/capture").isEmpty());
    EXPECT_TRUE(model->commands().isEmpty());
}

} // namespace
