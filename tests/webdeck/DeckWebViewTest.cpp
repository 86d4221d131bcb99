#include "WebDeckTestSupport.h"
#include "protocol/DeviceCookieStore.h"

#include <QWebEngineProfile>

using namespace vorn;
using namespace vorn::test;

namespace {

class DeckWebViewTest : public testing::Test, public WebDeckFixture
{
protected:
    QString accountOf(const DevicePreset &preset)
    {
        return PlayerModel::webCookieKey(model->server(), preset.id, model->storeID(preset.id));
    }

    // Moves the clock on 3 s at a time, as the watchdog pings on the same clock, and lets the page
    // answer each ping.
    void stepThroughAnsweredPings(int passes)
    {
        for (int pass = 0; pass < passes; ++pass) {
            clock.advance(3s);
            ASSERT_TRUE(waitUntil([&] { return !host->pingOutstanding(); }));
        }
    }

    // The page reads a deck whose answer sets the device cookie to `value`; true once the keychain
    // holds it.
    bool deckRenewsTheCookie(const QString &value)
    {
        server.enqueue("GET", "/screen/deck",
            { 200,
                { { "Content-Type", "application/json" },
                    { "Set-Cookie", "vorn_screen=" + value.toUtf8() + "; Path=/screen; HttpOnly" } },
                unclaimedDeck });
        fetchDeck(value);
        return waitUntil([&] { return cookies.loadNow(account()) == value; });
    }

    int deckLines() const
    {
        return int(std::count_if(model->entries().cbegin(), model->entries().cend(),
            [](const LogEntry &entry) { return entry.text.startsWith(QStringLiteral("Deck")); }));
    }
};

TEST(DeckWebViewScripts, TheSimulationObjectWritesTheReportOfflineFlagAndShortestDelay)
{
    const DevicePreset preset = DevicePreset::builtIns().front();
    const QString report = DeckWebView::jsStringLiteral(preset.report());
    const struct
    {
        NetworkConditions network;
        const char *tail;
    } cases[] = {
        { { false, 0 }, ", offline: false, delay: 0.0 };\n" },
        { { true, 1.5 }, ", offline: true, delay: 1.5 };\n" },
        { { false, 2 }, ", offline: false, delay: 2.0 };\n" },
        { { false, 1e21 }, ", offline: false, delay: 1e+21 };\n" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DeckWebView::simulationScript(preset, c.network),
            QStringLiteral("window.__vornPlayer = { report: ") + report + QString::fromLatin1(c.tail));
    }
}

TEST(DeckWebViewScripts, ThePageLivesUnderTheServersPath)
{
    const struct
    {
        const char *server;
        const char *page;
    } cases[] = {
        { "http://screens.test:3001/base/", "http://screens.test:3001/base/screen" },
        { "http://screens.test:3001/base", "http://screens.test:3001/base/screen" },
        { "https://screens.test", "https://screens.test/screen" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            DeckWebView::pageAddress(QUrl(QString::fromUtf8(c.server))), QUrl(QString::fromUtf8(c.page)));
}

TEST_F(DeckWebViewTest, ThePageLoadsAsTheDeviceWithTheKeychainCookieHiddenFromItsScripts)
{
    const DevicePreset preset = photoFrame();
    cookies.saveNow(accountOf(preset), QStringLiteral("from-keychain"));
    server.setDefaultAnswer(
        "GET", "/screen", htmlAnswer({ { "Set-Cookie", "vorn_screen=fresh; Path=/screen; HttpOnly" } }));
    open(preset);

    const QList<RecordedRequest> pages = server.requests("GET", "/screen");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first().header("User-Agent"), preset.headerUserAgent().toUtf8());
    EXPECT_TRUE(pages.first().header("Cookie").contains("vorn_screen=from-keychain"))
        << pages.first().header("Cookie").constData();
    EXPECT_EQ(evaluate(QStringLiteral("navigator.userAgent")).toString(), preset.userAgent());
    EXPECT_FALSE(
        evaluate(QStringLiteral("document.cookie")).toString().contains(QStringLiteral("vorn_screen")));
    // The server's new identity reaches the keychain once the page has finished loading.
    EXPECT_TRUE(waitUntil([&] { return cookies.loadNow(account()) == QStringLiteral("fresh"); }));
}

TEST_F(DeckWebViewTest, TheDeviceCookieGoesToTheServersHostAloneWhichAloneReplacesIt)
{
    const QString name = QStringLiteral("screens.test");
    TestScreenServer otherPort;
    serveScreen(otherPort);
    model->setServer(atHost(server, name));
    const DevicePreset preset = photoFrame();
    cookies.saveNow(accountOf(preset), QStringLiteral("secret"));
    server.setDefaultAnswer("GET", "/screen/sub",
        htmlAnswer({ { "Set-Cookie", "vorn_screen=tossed; Domain=screens.test; Path=/screen; HttpOnly" } }));
    open(preset);
    EXPECT_EQ(server.requests("GET", "/screen").last().header("Cookie"), QByteArray("vorn_screen=secret"));

    ASSERT_TRUE(visit(atHost(otherPort, name, QStringLiteral("screen"))));
    EXPECT_EQ(otherPort.requests("GET", "/screen").last().header("Cookie"), QByteArray("vorn_screen=secret"));

    ASSERT_TRUE(visit(atHost(server, QStringLiteral("evil.") + name, QStringLiteral("screen/sub"))));
    EXPECT_FALSE(server.requests("GET", "/screen/sub").last().header("Cookie").contains("vorn_screen"));

    // The subdomain's cookie for the whole domain goes, and back on the server's page the server
    // gets its own alone.
    ASSERT_TRUE(waitUntil([&] { return deviceCookies().size() == 1; }));
    ASSERT_TRUE(visit(atHost(server, name, QStringLiteral("screen"))));
    EXPECT_EQ(server.requests("GET", "/screen").last().header("Cookie"), QByteArray("vorn_screen=secret"));
    ASSERT_TRUE(hearOut());
    EXPECT_EQ(cookies.loadNow(account()), QStringLiteral("secret"));
    EXPECT_EQ(counting.saves, 0);

    // The server's own new cookie still replaces it.
    EXPECT_TRUE(deckRenewsTheCookie(QStringLiteral("renewed")));
}

TEST_F(DeckWebViewTest, TheFetchWrapperSimulatesAndReportsDeckFetchesOnly)
{
    open();
    const struct
    {
        const char *name;
        NetworkConditions network;
        const char *path;
        bool sent; // the request reached the server
        bool report; // with the device report
        const char *error; // the page's fetch failed with this TypeError
        const char *line; // the log line it gave (a prefix), or none
        bool failed;
    } cases[] = {
        { "deck", {}, "/screen/deck", true, true, nullptr, "Deck ", false },
        { "another path", {}, "/screen/other", true, false, nullptr, nullptr, false },
        { "offline", { true, 0 }, "/screen/deck", false, false, "offline (simulated)",
            "Deck failed: offline (simulated)", true },
        { "delayed", { false, 0.4 }, "/screen/deck", true, true, nullptr, "Deck ", false },
        { "offline leaves others alone", { true, 0 }, "/screen/other", true, false, nullptr, nullptr, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model->setNetwork(c.network);
        const QByteArray path(c.path);
        const int sentBefore = int(server.requests("GET", path).size());
        const int linesBefore = int(model->entries().size());
        fetchDeck(QString::fromLatin1(c.name), QString::fromLatin1(c.path));
        const QJsonObject result = this->result(QString::fromLatin1(c.name)).toObject();

        EXPECT_EQ(int(server.requests("GET", path).size()) - sentBefore, c.sent ? 1 : 0);
        if (c.sent) {
            const RecordedRequest request = server.requests("GET", path).last();
            EXPECT_EQ(
                request.header("Vorn-Report"), c.report ? photoFrame().report().toUtf8() : QByteArray());
        }
        if (c.error) {
            EXPECT_EQ(result.value(QLatin1String("type")).toString(), QStringLiteral("TypeError"));
            EXPECT_EQ(result.value(QLatin1String("error")).toString(), QString::fromLatin1(c.error));
        }
        if (c.network.delay > 0) {
            const double elapsed = result.value(QLatin1String("elapsed")).toDouble();
            EXPECT_GE(elapsed, c.network.delay * 1000 - 5);
            // The delay is the page's own: the reported time is the request's alone, what the
            // page waited beyond the delay (so the check holds on a busy machine too).
            ASSERT_TRUE(waitUntil([&] { return model->entries().size() > linesBefore; }));
            const QString line = model->entries().first().text;
            EXPECT_LE(double(line.section(QLatin1Char(' '), 1, 1).toLongLong()),
                elapsed - c.network.delay * 1000 + 5)
                << line.toStdString();
        }
        if (c.line) {
            ASSERT_TRUE(waitUntil([&] { return model->entries().size() > linesBefore; }));
            EXPECT_TRUE(model->entries().first().text.startsWith(QString::fromLatin1(c.line)))
                << model->entries().first().text.toStdString();
            EXPECT_EQ(model->entries().first().failed, c.failed);
        } else {
            // A report would have come before the page saw its answer.
            EXPECT_EQ(model->entries().size(), linesBefore);
        }
    }
}

TEST_F(DeckWebViewTest, ANetworkChangeReachesThePageWithoutAReloadAndOutlivesOne)
{
    open();
    evaluate(QStringLiteral("window.marker = 'same document'"));
    model->setNetwork({ true, 0 });
    fetchDeck(QStringLiteral("before"));
    EXPECT_EQ(result(QStringLiteral("before")).toObject().value(QLatin1String("error")).toString(),
        QStringLiteral("offline (simulated)"));
    EXPECT_EQ(evaluate(QStringLiteral("window.marker")).toString(), QStringLiteral("same document"));
    EXPECT_EQ(loads, 1);

    evaluate(QStringLiteral("location.reload(); 1"));
    ASSERT_TRUE(waitForLoads(2));
    fetchDeck(QStringLiteral("after"));
    EXPECT_EQ(result(QStringLiteral("after")).toObject().value(QLatin1String("error")).toString(),
        QStringLiteral("offline (simulated)"));
    EXPECT_TRUE(server.requests("GET", "/screen/deck").isEmpty());
}

TEST_F(DeckWebViewTest, EditingThePresetResendsItsUserAgentWithoutAReload)
{
    open();
    DevicePreset edited = photoFrame();
    edited.engineUserAgent = QStringLiteral("EditedEngine/2.0");
    host->setPreset(edited);
    EXPECT_EQ(host->page()->profile()->httpUserAgent(), edited.headerUserAgent());
    EXPECT_EQ(evaluate(QStringLiteral("window.__vornPlayer.report")).toString(), edited.report());
    fetchDeck(QStringLiteral("edited"));
    result(QStringLiteral("edited"));
    EXPECT_EQ(server.requests("GET", "/screen/deck").last().header("User-Agent"),
        edited.headerUserAgent().toUtf8());
    EXPECT_EQ(loads, 1);
}

TEST_F(DeckWebViewTest, TheZoomIsClampedToWhatTheEngineTakesAndSmallChangesAreLeftAlone)
{
    open();
    const struct
    {
        double zoom;
        double expected;
    } cases[] = { { 0.5, 0.5 }, { 0.5009, 0.5 }, { 0.502, 0.502 }, { 0.1, 0.25 }, { 9, 5 }, { 5.0005, 5 } };
    for (const auto &c : cases) {
        host->setZoom(c.zoom);
        EXPECT_DOUBLE_EQ(host->page()->zoomFactor(), c.expected) << c.zoom;
    }
}

// A page's process ends and its host loads it anew, after the page went to a subdomain or not; then
// a reload of the screen makes a new host on the same store. When the host loaded the ended page
// again, the engine could give a frame of the new host's page the channel of the ended frame, and
// that page ran without its bridge: in 12 and 16 of 50 rounds in a Release build. Under the
// sanitizers the allocator hands out no freed address again at once, and the fault does not show.
TEST_F(DeckWebViewTest, TheBridgeComesBackEachTimeThePagesProcessEndsAndANewHostIsMade)
{
    const QString name = QStringLiteral("screens.test");
    model->setServer(atHost(server, name));
    server.setDefaultAnswer("GET", "/screen/elsewhere", htmlAnswer());
    const QString chime
        = QStringLiteral(R"({"v":1,"type":"command","id":"%1","module":"chime","action":"play","args":{}})");
    open();
    constexpr int rounds = 50;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        if (round % 2 == 0) {
            ASSERT_TRUE(
                visit(atHost(server, QStringLiteral("evil.") + name, QStringLiteral("screen/elsewhere"))));
        }
        const int before = loads;
        endPageProcess();
        ASSERT_TRUE(waitForLoads(before + 1));
        reopen();
        const QString id = QStringLiteral("c%1").arg(round);
        evaluate(QStringLiteral("run(") + DeckWebView::jsStringLiteral(id) + QStringLiteral(", ")
            + DeckWebView::jsStringLiteral(chime.arg(id)) + QStringLiteral("); 1"));
        EXPECT_EQ(result(id), QJsonObject({ { QStringLiteral("status"), QStringLiteral("done") } }));
    }
    EXPECT_EQ(model->commands().size(), rounds);
}

TEST_F(DeckWebViewTest, AResponsivePageIsNeverEnded)
{
    open();
    const qint64 process = host->page()->renderProcessPid();
    for (int pass = 0; pass < 6; ++pass) {
        clock.advance(3s);
        ASSERT_TRUE(host->pingOutstanding());
        ASSERT_TRUE(waitUntil([&] { return !host->pingOutstanding(); }));
    }
    EXPECT_TRUE(model->entries().isEmpty());
    EXPECT_EQ(host->page()->renderProcessPid(), process);
    EXPECT_EQ(loads, 1);
}

TEST_F(DeckWebViewTest, APageStuckInALoopIsEndedAndReloadedWithTheKeychainCookie)
{
    const DevicePreset preset = photoFrame();
    cookies.saveNow(accountOf(preset), QStringLiteral("kept"));
    open(preset);
    host->page()->runJavaScript(QStringLiteral("for (;;) {}"));
    clock.advance(3s); // the ping waits behind the loop
    for (int pass = 0; pass < 3; ++pass) {
        clock.advance(3s);
        pumpEvents();
    }
    // Nine seconds after the ping: still waiting.
    EXPECT_TRUE(host->pingOutstanding());
    EXPECT_TRUE(model->entries().isEmpty());

    clock.advance(3s);
    ASSERT_TRUE(waitForLoads(2));
    ASSERT_GE(model->entries().size(), 2);
    EXPECT_EQ(model->entries().at(0).text, QStringLiteral("The page's process ended: reloading."));
    EXPECT_TRUE(model->entries().at(0).failed);
    EXPECT_EQ(model->entries().at(1).text,
        QStringLiteral("The page stopped responding (a script stuck in a loop?): ending it."));
    EXPECT_TRUE(model->entries().at(1).failed);
    const QList<RecordedRequest> pages = server.requests("GET", "/screen");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages.last().header("Cookie").contains("vorn_screen=kept"));

    // The reloaded page answers the next ping.
    clock.advance(3s);
    EXPECT_TRUE(waitUntil([&] { return !host->pingOutstanding(); }));
}

TEST_F(DeckWebViewTest, TheKeychainIsWrittenOnlyWhenThePagesCookieIsNew)
{
    const DevicePreset preset = photoFrame();
    cookies.saveNow(accountOf(preset), QStringLiteral("same"));
    server.setDefaultAnswer(
        "GET", "/screen", htmlAnswer({ { "Set-Cookie", "vorn_screen=same; Path=/screen; HttpOnly" } }));
    open(preset);
    fetchDeck(QStringLiteral("same"));
    result(QStringLiteral("same"));
    ASSERT_TRUE(hearOut());
    EXPECT_EQ(counting.saves, 0);

    ASSERT_TRUE(deckRenewsTheCookie(QStringLiteral("newer")));
    EXPECT_EQ(counting.saves, 1);
}

TEST_F(DeckWebViewTest, ThePagesCookieIsKeptAfterAnErrorAnswerToo)
{
    server.setDefaultAnswer("GET", "/screen",
        { 503,
            { { "Content-Type", "text/html" },
                { "Set-Cookie", "vorn_screen=fresh; Path=/screen; HttpOnly" } },
            "<p>Down for a moment</p>" });
    make();
    ASSERT_TRUE(waitUntil([&] { return loads + failedLoads > 0; }));
    EXPECT_TRUE(waitUntil([&] { return cookies.loadNow(account()) == QStringLiteral("fresh"); }));
}

TEST_F(DeckWebViewTest, ALoadThatNeverAnswersIsStoppedAfterAMinute)
{
    server.enqueueNeverAnswer("GET", "/screen");
    make();
    ASSERT_TRUE(waitUntil([&] { return server.requests("GET", "/screen").size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(stepThroughAnsweredPings(19));
    clock.advance(2s);
    pumpEvents();
    EXPECT_EQ(failedLoads, 0);
    EXPECT_TRUE(model->entries().isEmpty());

    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return failedLoads == 1; }));
    EXPECT_EQ(loads, 0);
    ASSERT_EQ(model->entries().size(), 1);
    EXPECT_EQ(model->entries().first().text,
        QStringLiteral("The screen page didn't load within 60 seconds: stopped it."));
    EXPECT_TRUE(model->entries().first().failed);
    EXPECT_EQ(server.requests("GET", "/screen").size(), 1);
}

TEST_F(DeckWebViewTest, AReloadJustBeforeTheMinuteIsNotStoppedByTheFirstLoadsDeadline)
{
    server.enqueueNeverAnswer("GET", "/screen");
    server.enqueueNeverAnswer("GET", "/screen");
    make();
    ASSERT_TRUE(waitUntil([&] { return server.requests("GET", "/screen").size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(stepThroughAnsweredPings(19));
    clock.advance(2900ms);
    pumpEvents();
    // At 59.9 s the page's process ends and the host loads the page again; the first load's
    // deadline comes due in the same turn.
    QObject::connect(host->page(), &QWebEnginePage::renderProcessTerminated, [&] { clock.advance(200ms); });
    endPageProcess();
    ASSERT_TRUE(waitUntil([&] { return server.requests("GET", "/screen").size() == 2; }));
    pumpEvents();
    EXPECT_EQ(failedLoads, 0);
    ASSERT_EQ(model->entries().size(), 1);
    EXPECT_EQ(model->entries().first().text, QStringLiteral("The page's process ended: reloading."));

    // The new load has a minute of its own. It starts at 60.1 s, once the store has been heard out.
    ASSERT_NO_FATAL_FAILURE(stepThroughAnsweredPings(19));
    clock.advance(2900ms);
    pumpEvents();
    EXPECT_EQ(failedLoads, 0);
    clock.advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return failedLoads == 1; }));
    EXPECT_EQ(model->entries().first().text,
        QStringLiteral("The screen page didn't load within 60 seconds: stopped it."));
    EXPECT_EQ(server.requests("GET", "/screen").size(), 2);
}

TEST_F(DeckWebViewTest, ADocumentOfAnotherOriginIsNeitherHeardNorAnswered)
{
    TestScreenServer other;
    serveScreen(other);
    other.setDefaultAnswer(
        "GET", "/screen", htmlAnswer({ { "Set-Cookie", "vorn_screen=intruder; Path=/" } }));
    open();
    // A command of the server's page waits for the developer's answer while the page moves on.
    model->setReplyPolicy(ReplyPolicy::Ask);
    evaluate(QStringLiteral("run('parked', ")
        + DeckWebView::jsStringLiteral(QStringLiteral(
            R"({"v":1,"type":"command","id":"parked","module":"chime","action":"play","args":{}})"))
        + QStringLiteral("); 1"));
    ASSERT_TRUE(waitUntil([&] { return model->isWaiting(QStringLiteral("parked")); }));

    ASSERT_TRUE(visit(other.url(QStringLiteral("screen"))));
    ASSERT_EQ(host->page()->url(), other.url(QStringLiteral("screen")));
    // While the other page shows, the player starts loading its own, which takes its time: the
    // address being loaded is the server's now, but the document is not.
    server.enqueueNeverAnswer("GET", "/screen");
    host->page()->load(DeckWebView::pageAddress(model->server()));
    ASSERT_TRUE(waitUntil([&] { return server.requests("GET", "/screen").size() == 2; }));
    const qsizetype lines = model->entries().size();

    evaluate(QStringLiteral("run('sleep', ")
        + DeckWebView::jsStringLiteral(QStringLiteral(
            R"({"v":1,"type":"command","id":"c1","module":"screen","action":"sleep","args":{}})"))
        + QStringLiteral("); 1"));
    fetchDeck(QStringLiteral("deck"));
    EXPECT_EQ(result(QStringLiteral("deck")).toObject().value(QLatin1String("status")).toInt(), 200);
    started(model->sendAction(QStringLiteral("hello"), {}));
    ASSERT_TRUE(waitUntil([&] { return model->lastActionResult().has_value(); }));
    model->answer(QStringLiteral("parked"), CommandReply::done());
    // The reply passes the relay's world first; once a later script ran there and in the page,
    // it would have arrived.
    evaluate(QStringLiteral("1"), QWebEngineScript::ApplicationWorld);
    evaluate(QStringLiteral("1"));

    EXPECT_EQ(evaluate(QStringLiteral("window.replies.length")).toInt(), 0);
    EXPECT_EQ(model->commands().size(), 1);
    EXPECT_FALSE(model->asleep());
    EXPECT_FALSE(model->lastDeck().has_value());
    EXPECT_EQ(deckLines(), 0);
    EXPECT_EQ(model->lastActionResult(), QStringLiteral("0: "));
    for (const RecordedRequest &request : other.requests())
        EXPECT_NE(request.method, QByteArray("POST")) << request.path.constData();
    // Not heard, but its cookie is the device cookie of the server's host all the same: cookies
    // know no ports, and the page would send it to the server too.
    EXPECT_EQ(cookies.loadNow(account()), QStringLiteral("intruder"));
    // One line says why, however much the page posts.
    const QString refused = QStringLiteral("Ignoring messages from ")
        + TrustedOrigins::originOf(other.baseUrl()) + QStringLiteral(", which is not the screen server.");
    const auto refusals = std::count_if(model->entries().cbegin(), model->entries().cend(),
        [&](const LogEntry &entry) { return entry.text == refused && entry.failed; });
    EXPECT_EQ(refusals, 1);
    EXPECT_GT(model->entries().size(), lines);
}

} // namespace
