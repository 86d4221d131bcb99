/*
 * Google Test cases that drive PlayerModel through its public calls and check its getters,
 * signals, log entries and stored settings. The fixture tests share one model built over injected
 * settings, cookies, clock, sounds and pictures, and a second model over the same parts plays the
 * next launch. Actions go either to a scripted HTTP server or to a scripted page, depending on the
 * selected preset. Tests that read the log rely on the newest entry being first. The last test
 * needs a process without a keychain, so it runs the model in a child process and learns the
 * outcome from the exit code.
 */
#include "PlayerTestSupport.h"
#include "TestScreenServer.h"
#include "player/WebsiteDataStores.h"
#include "protocol/SecretServiceCookieStore.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The model and the parts it is built from come from ModelFixture; a test may replace `model` to
// continue as a later launch.
class PlayerModelTest : public testing::Test, public ModelFixture
{
protected:
    // Builds a model over the same settings and cookies, so a value it reports beyond the defaults
    // must have been stored. In `model = reopen()` the new model is constructed before the old one
    // is destroyed, so both exist for a moment.
    std::unique_ptr<PlayerModel> reopen()
    {
        return std::make_unique<PlayerModel>(settings, cookies, clock, sounds, pictures);
    }

    // Returns a copy that a test can edit freely. An unknown id records a failure but does not
    // stop the test, which goes on with a default-constructed preset.
    DevicePreset builtIn(const QString &id)
    {
        for (const DevicePreset &preset : DevicePreset::builtIns()) {
            if (preset.id == id)
                return preset;
        }
        ADD_FAILURE() << "no built-in " << id.toStdString();
        return {};
    }
};

TEST_F(PlayerModelTest, StartsFromItsDefaultsWithoutWritingOrLogging)
{
    EXPECT_EQ(model->selectedID(), QStringLiteral("zc002"));
    EXPECT_EQ(model->server(), PlayerModel::productionServer());
    EXPECT_EQ(model->server().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(model->server().host().endsWith(QStringLiteral(".example")));
    EXPECT_EQ(model->presets().size(), qsizetype(DevicePreset::builtIns().size()));
    EXPECT_FALSE(model->network().offline);
    EXPECT_TRUE(model->panelShown());
    EXPECT_FALSE(model->demo());
    EXPECT_EQ(model->replyPolicy(), ReplyPolicy::Done);
    EXPECT_EQ(model->generation(), 0);
    EXPECT_TRUE(model->entries().isEmpty());
    EXPECT_FALSE(model->lastDeck().has_value());

    // This comes after the getters above, so a default that one of them wrote back while being
    // read would show up here as a key.
    settings.sync();
    EXPECT_TRUE(settings.allKeys().isEmpty());
}

TEST_F(PlayerModelTest, SelectionAndServerPersistAndWriteOnEveryAssignment)
{
    // The second, equal assignment adds a log entry but no signal: one signal, two entries.
    QSignalSpy selected(model.get(), &PlayerModel::selectedIDChanged);
    model->setSelectedID(QStringLiteral("appletv"));
    model->setSelectedID(QStringLiteral("appletv"));
    EXPECT_EQ(selected.count(), 1);
    ASSERT_EQ(model->entries().size(), 2);
    EXPECT_EQ(model->entries().at(0).text, QStringLiteral("Now Apple TV."));
    EXPECT_EQ(model->entries().at(1).text, QStringLiteral("Now Apple TV."));

    // The key is removed behind the model's back while its own value stays the same. It can only
    // come back if the setter writes without first comparing. This third assignment logs too,
    // which makes the count below 3.
    settings.remove(QStringLiteral("preset"));
    model->setSelectedID(QStringLiteral("appletv"));
    EXPECT_EQ(settings.value(QStringLiteral("preset")).toString(), QStringLiteral("appletv"));

    const QUrl local(QStringLiteral("http://localhost:3001"));
    QSignalSpy server(model.get(), &PlayerModel::serverChanged);
    model->setServer(local);
    model->setServer(local);
    EXPECT_EQ(server.count(), 1);
    EXPECT_EQ(model->entries().size(), 3); // the server logs nothing

    const auto again = reopen();
    EXPECT_EQ(again->selectedID(), QStringLiteral("appletv"));
    EXPECT_EQ(again->server(), local);
}

TEST_F(PlayerModelTest, UnknownSelectionReadsTheBuiltInPhotoFrame)
{
    // The id has to be in the settings before the model is rebuilt, because the new model takes
    // its selection from there.
    settings.setValue(QStringLiteral("preset"), QStringLiteral("gone"));
    model = reopen();
    EXPECT_EQ(model->preset(), builtIn(QStringLiteral("zc002")));

    // The edit lands in the list entry with the same id, at the front, which now has width 640.
    // The selection still matches no preset, so preset() falls back to the built-in and keeps its
    // width of 1280.
    DevicePreset edited = builtIn(QStringLiteral("zc002"));
    edited.width = 640;
    QSignalSpy presets(model.get(), &PlayerModel::presetsChanged);
    model->setPreset(edited);
    model->setPreset(edited);
    EXPECT_EQ(presets.count(), 2); // every write through the preset notifies
    EXPECT_EQ(model->presets().front(), edited);
    EXPECT_EQ(model->preset().width, 1280);
}

TEST_F(PlayerModelTest, LogKeepsTheNewest200AndFailuresBecomeTheLastError)
{
    // Writes "0" to "200", one more than the limit of 200. The oldest, "0", drops out, which
    // leaves "200" at the front and "1" at the back.
    for (int i = 0; i < 201; ++i)
        model->log(QString::number(i));
    ASSERT_EQ(model->entries().size(), PlayerModel::maxLogEntries);
    EXPECT_EQ(model->entries().front().text, QStringLiteral("200"));
    EXPECT_EQ(model->entries().back().text, QStringLiteral("1"));
    EXPECT_FALSE(model->lastError().has_value());

    // Two equal failures give two log entries but one signal, since the last error's text did not
    // change the second time.
    QSignalSpy errors(model.get(), &PlayerModel::lastErrorChanged);
    model->log(QStringLiteral("broke"), true);
    model->log(QStringLiteral("broke"), true);
    EXPECT_EQ(model->lastError(), QStringLiteral("broke"));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(model->entries().front().failed);
    // An exact match needs a clock that does not advance between the log call and this read.
    EXPECT_EQ(model->entries().front().at, clock.wallNow());
    // Entries with the same text still get different ids, so they can be told apart.
    EXPECT_NE(model->entries().at(0).id, model->entries().at(1).id);
}

TEST_F(PlayerModelTest, NoteDeckSummarisesEachStateAndClearsTheLastError)
{
    // An ASSERT cannot be used in a lambda that returns a value, so a bad text records a failure
    // and yields an empty Deck.
    const auto deck = [](const char *json) {
        auto read = Deck::read(QByteArray(json));
        EXPECT_TRUE(read.ok()) << json;
        return read.ok() ? read.value() : Deck {};
    };
    // Missing fields show how each summary degrades: no code, name or scene reads "?", no cards
    // counts as 0, and a missing message or mode leaves the text ending after its separator.
    // "Assigned" with a capital is not the known state "assigned", so it is shown as it came. The
    // two adjacent raw strings in the "Meals" case join into one JSON text.
    const struct
    {
        const char *json;
        const char *summary;
    } cases[] = {
        { R"({"state":"unclaimed","code":"ABC123"})", "code ABC123" },
        { R"({"state":"unclaimed"})", "code ?" },
        { R"({"state":"unassigned","message":"Pick a board."})", "connected, no board: Pick a board." },
        { R"({"state":"unassigned"})", "connected, no board: " },
        { R"({"state":"assigned","board":{"id":"b","name":"Meals"},"cards":[{"id":"1"},{"id":"2"}],)"
          R"("scene":"s1","mode":"dark"})",
            "\"Meals\", 2 cards, scene s1, dark" },
        { R"({"state":"assigned"})", "\"?\", 0 cards, scene ?, " },
        { R"({"state":"sleeping","board":{"id":"b","name":"Meals"}})", "sleeping (Meals is off now)" },
        { R"({"state":"sleeping"})", "sleeping (board is off now)" },
        { R"({"state":"revoked"})", "disconnected" },
        { R"({"state":"Assigned"})", "Assigned" },
    };
    for (const auto &c : cases) {
        // Puts a last error in place in each round; without it the check that noteDeck clears the
        // error would pass even if nothing was cleared.
        model->log(QStringLiteral("earlier failure"), true);
        model->noteDeck(deck(c.json), 42);
        EXPECT_EQ(
            model->entries().front().text, QStringLiteral("Deck 42 ms: ") + QString::fromUtf8(c.summary));
        EXPECT_FALSE(model->entries().front().failed);
        EXPECT_FALSE(model->lastError().has_value());
        EXPECT_EQ(model->lastDeck(), deck(c.json));
    }

    // The loop's final case left this same deck in the model, so noting it again must not signal,
    // although the time is 7 and not 42. Keep that case last in the table.
    QSignalSpy decks(model.get(), &PlayerModel::lastDeckChanged);
    model->noteDeck(deck(R"({"state":"Assigned"})"), 7);
    EXPECT_EQ(decks.count(), 0);
}

TEST_F(PlayerModelTest, StoreIdentifiersAreKeptPerHostAndPreset)
{
    model->setServer(QUrl(QStringLiteral("http://screens.test:3001/base")));
    const QUuid first = model->storeID(QStringLiteral("zc002"));
    const QString key = QStringLiteral("store.screens.test.zc002");
    EXPECT_EQ(settings.value(key).toString(), first.toString(QUuid::WithoutBraces).toUpper());

    model->setServer(QUrl(QStringLiteral("https://screens.test")));
    EXPECT_EQ(model->storeID(QStringLiteral("zc002")), first);
    EXPECT_NE(model->storeID(QStringLiteral("firetv")), first);

    // Another launch reads the identifier back, written in either case.
    settings.setValue(key, first.toString(QUuid::WithoutBraces).toLower());
    model = reopen();
    EXPECT_EQ(model->storeID(QStringLiteral("zc002")), first);

    // A text that is no identifier is replaced; an address without a host uses "local".
    settings.setValue(QStringLiteral("store.local.pi"), QStringLiteral("not a uuid"));
    model->setServer(QUrl(QStringLiteral("file:///tmp/x")));
    const QUuid local = model->storeID(QStringLiteral("pi"));
    EXPECT_FALSE(local.isNull());
    // The replacement has to be stored as well as returned, otherwise the next launch would get a
    // different identifier.
    EXPECT_EQ(QUuid::fromString(settings.value(QStringLiteral("store.local.pi")).toString()), local);
}

// Notes the identifiers in the order they are removed and deletes nothing. A QCoro task starts
// running when it is called and this one never suspends, so the list is up to date as soon as
// remove() returns.
class RecordingStores : public WebsiteDataStores
{
public:
    QCoro::Task<void> remove(QUuid id) override
    {
        removed.append(id);
        co_return;
    }
    QList<QUuid> removed;
};

TEST_F(PlayerModelTest, ForgettingRemovesTheCookieOfTheFormAndRaisesTheGeneration)
{
    const QUrl server(QStringLiteral("http://screens.test:3001"));
    model->setServer(server);
    model->setSelectedID(QStringLiteral("appletv"));
    // In the native form the cookie key is host and preset, without the port.
    cookies.saveNow(QStringLiteral("screens.test/appletv"), QStringLiteral("native"));
    QSignalSpy generation(model.get(), &PlayerModel::generationChanged);

    model->forgetDevice();
    EXPECT_FALSE(cookies.loadNow(QStringLiteral("screens.test/appletv")).has_value());
    EXPECT_EQ(model->generation(), 1);
    EXPECT_EQ(generation.count(), 1);
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Forgot this device; it says hello again."));

    // The html form: the page's cookie goes, and the preset gets a new data store each time.
    RecordingStores stores;
    model->setWebsiteDataStores(&stores);
    model->setSelectedID(QStringLiteral("zc002"));
    // Read this before forgetting: the identifier is part of the page's cookie key, and forgetting
    // replaces it.
    const QUuid first = model->storeID(QStringLiteral("zc002"));
    const QString webKey = PlayerModel::webCookieKey(server, QStringLiteral("zc002"), first);
    EXPECT_EQ(
        webKey, QStringLiteral("screens.test/zc002/web/") + first.toString(QUuid::WithoutBraces).toUpper());
    cookies.saveNow(webKey, QStringLiteral("page"));
    // A cookie under the native key of the same preset, which must survive: in the html form only
    // the page's own key is removed.
    cookies.saveNow(QStringLiteral("screens.test/zc002"), QStringLiteral("native form of zc002"));

    // Each forget removes the identifier in use and puts a new one in its place, so `second` must
    // be read between the two calls. The removed list is then first, second, while third is the
    // one still in the settings. The generation ends at 3: one native forget and two here.
    model->forgetDevice();
    const QUuid second = model->storeID(QStringLiteral("zc002"));
    model->forgetDevice();
    const QUuid third = model->storeID(QStringLiteral("zc002"));

    EXPECT_FALSE(cookies.loadNow(webKey).has_value());
    EXPECT_TRUE(cookies.loadNow(QStringLiteral("screens.test/zc002")).has_value());
    EXPECT_EQ(stores.removed, (QList<QUuid> { first, second }));
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(
        QUuid::fromString(settings.value(QStringLiteral("store.screens.test.zc002")).toString()), third);
    EXPECT_EQ(model->generation(), 3);
}

TEST_F(PlayerModelTest, NativeActionPostsTheBodyAndLogsItsStatus)
{
    TestScreenServer server;
    // Two replies are queued for the same route and used in order, 200 for the first action and
    // 404 for the second.
    server.enqueue("POST", "/screen/action", { 200, {}, "ok" });
    server.enqueue("POST", "/screen/action", { 404, {}, "nope" });
    model->setServer(server.baseUrl());
    model->setSelectedID(QStringLiteral("appletv"));

    started(model->sendAction(QStringLiteral("refresh"), { { QStringLiteral("n"), JSONValue(2) } }));
    // The reply comes after sendAction has handed back control, so the test waits for the result
    // before it looks at the log.
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return model->lastActionResult().has_value(); }));
    EXPECT_EQ(model->lastActionResult(), QStringLiteral("200: ok"));
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Action refresh: 200 ok"));
    EXPECT_FALSE(model->entries().front().failed);
    const auto body = JSONValue::parse(server.requests().front().body);
    ASSERT_TRUE(body.ok());
    // Compares parsed values and not bytes, so spacing in the sent text does not matter.
    EXPECT_EQ(body.value(),
        JSONValue(JSONValue::Object {
            { QStringLiteral("v"), JSONValue(1) },
            { QStringLiteral("type"), JSONValue(QStringLiteral("action")) },
            { QStringLiteral("name"), JSONValue(QStringLiteral("refresh")) },
            { QStringLiteral("args"),
                JSONValue(JSONValue::Object { { QStringLiteral("n"), JSONValue(2) } }) },
        }));

    // A result is already present from the first action, so waiting for has_value() would end at
    // once. The wait is for a change instead, which works only while consecutive steps give
    // different results.
    started(model->sendAction(QStringLiteral("refresh"), {}));
    ASSERT_TRUE(
        TestScreenServer::waitUntil([&] { return model->lastActionResult() != QStringLiteral("200: ok"); }));
    EXPECT_EQ(model->lastActionResult(), QStringLiteral("404: nope"));
    EXPECT_TRUE(model->entries().front().failed);

    // A request that fails on its way reads as no connection.
    QUrl closed = server.baseUrl();
    {
        // Listening without naming a port lets the system pick a free one. The probe closes at the
        // end of the block, so nothing listens there any more and the connection is refused. With
        // no HTTP reply the status reads 0.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closed.setPort(probe.serverPort());
    }
    model->setServer(closed);
    started(model->sendAction(QStringLiteral("refresh"), {}));
    ASSERT_TRUE(TestScreenServer::waitUntil(
        [&] { return model->lastActionResult() != QStringLiteral("404: nope"); }));
    EXPECT_EQ(model->lastActionResult(), QStringLiteral("0: No connection."));
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Action refresh: 0 No connection."));
    EXPECT_TRUE(model->entries().front().failed);
}

// Plays the web page: it keeps the bodies it is given and replies with whatever `answer` holds,
// where nullopt means the script failed. Neither task suspends, so a caller has its reply without
// an event loop.
class ScriptedPage : public ScreenPage
{
public:
    QCoro::Task<std::optional<QVariantList>> postAction(QString body) override
    {
        bodies.append(body);
        co_return answer;
    }
    QCoro::Task<void> heardOut() override { co_return; }
    std::optional<QVariantList> answer;
    QStringList bodies;
};

TEST_F(PlayerModelTest, PageActionGoesThroughThePageScript)
{
    struct Case
    {
        const char *label;
        std::optional<QVariantList> answer;
        QString result;
        bool failed;
    };
    // The status counts only if it is a number that fits: 200.0 reads as 200, while the text "200"
    // and 1e300 both become 0. The second element counts only if it is a text, so 5 is dropped.
    // Status 0 is logged as a failure, just like 404.
    const Case cases[] = {
        { "answered", QVariantList { 404, QStringLiteral("nope") }, QStringLiteral("404: nope"), true },
        { "ok", QVariantList { 200.0, QStringLiteral("fine") }, QStringLiteral("200: fine"), false },
        { "status not a number", QVariantList { QStringLiteral("x"), 5 }, QStringLiteral("0: "), true },
        { "status as a text", QVariantList { QStringLiteral("200"), QStringLiteral("t") },
            QStringLiteral("0: t"), true },
        { "status out of range", QVariantList { 1e300 }, QStringLiteral("0: "), true },
        { "empty list", QVariantList {}, QStringLiteral("0: "), true },
        { "script failed", std::nullopt, QStringLiteral("0: "), true },
    };
    // No page yet: nothing is sent and nothing logged.
    started(model->sendAction(QStringLiteral("tap"), {}));
    // This test never selects a preset, so the default zc002 applies and actions go to a page.
    // Selecting one would also log an entry and break the check for an empty log.
    EXPECT_EQ(model->lastActionResult(), QStringLiteral("No page."));
    EXPECT_TRUE(model->entries().isEmpty());

    ScriptedPage page;
    model->setPage(&page);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Set before the action is sent, because the page replies during the call; the results can
        // be checked right after it without waiting.
        page.answer = c.answer;
        started(model->sendAction(QStringLiteral("tap"), {}));
        EXPECT_EQ(model->lastActionResult(), c.result);
        // Rebuilds the log text from the result by splitting at ": ", so "404: nope" becomes
        // "Action tap: 404 nope". A result of "0: " gives a text that ends in a space.
        EXPECT_EQ(model->entries().front().text,
            QStringLiteral("Action tap: ") + c.result.section(QStringLiteral(": "), 0, 0) + QLatin1Char(' ')
                + c.result.section(QStringLiteral(": "), 1));
        EXPECT_EQ(model->entries().front().failed, c.failed);
    }
    EXPECT_EQ(JSONValue::parse(page.bodies.front().toUtf8()).value()[QStringLiteral("type")],
        JSONValue(QStringLiteral("action")));
}

// Runs in a child process whose session bus leads nowhere, so that no keychain answers; exits 0
// when the model told of the fall-back to memory exactly once.
[[noreturn]] void forgetTwiceWithoutKeychain()
{
    // Set before the store exists, because a bus connection takes its address from the environment
    // when it is opened.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorn-no-bus");
    ModelParts parts;
    SecretServiceCookieStore keychain;
    PlayerModel model(parts.settings, keychain, parts.clock, parts.sounds, parts.pictures);
    model.setSelectedID(QStringLiteral("appletv"));
    model.forgetDevice();
    model.forgetDevice();
    // The store carries out calls in order: once a later load is done, both removals are too.
    QCoro::waitFor(keychain.load(QStringLiteral("local/appletv")));
    // Lets events still queued for the model run before its log is read.
    QCoreApplication::processEvents();
    int notices = 0;
    // Stays true when no entry matches, so it means something only together with the count of
    // notices.
    bool failed = true;
    for (const LogEntry &entry : model.entries()) {
        if (entry.text.contains(QStringLiteral("keychain"))) {
            ++notices;
            failed = failed && entry.failed;
        }
    }
    // The exit code is the only result the parent test checks. std::exit does not run the
    // destructors of the locals above.
    std::exit(notices == 1 && failed ? 0 : 1);
}

TEST(PlayerModelKeychainTest, TellsOnceThatCookiesLiveInMemoryWhenNoKeychainAnswers)
{
    // In this style the child starts the test program afresh and runs just this test up to the
    // statement below, instead of continuing from a fork of a process that may already have
    // threads and open connections.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(forgetTwiceWithoutKeychain(), testing::ExitedWithCode(0), "");
}

} // namespace
