/*
 * Drives the device, reports, server, network, now and send sections of a developer panel through
 * their widgets and checks them against one shared player model. Typing and picking write to the
 * model, and changes of the model refill the widgets. A recurring check is that a refill writes
 * nothing back, seen in the log or in a count of change signals. Other tests compare the shown
 * texts with the headers a client request really carried, or with what a selection copies, since
 * long texts are cut for showing alone.
 */
#include "JSONTestSupport.h"
#include "PanelTestSupport.h"
#include "devpanel/DeviceSection.h"
#include "devpanel/EngineField.h"
#include "devpanel/NetworkSection.h"
#include "devpanel/NowSection.h"
#include "devpanel/PanelText.h"
#include "devpanel/ReportsSection.h"
#include "devpanel/SelectableText.h"
#include "devpanel/SendSection.h"
#include "devpanel/ServerSection.h"
#include "devpanel/SizeRow.h"
#include "protocol/ScreenClient.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <limits>

using namespace vorn;
using namespace vorn::test;

namespace {

class DeviceTest : public PanelTest
{
protected:
    DeviceSection *device() const { return panel->device(); }
};

TEST_F(DeviceTest, ActsAsListsThePresetsAndLogsOnlyTheUsersPick)
{
    QStringList names;
    for (const DevicePreset &preset : model->presets())
        names.append(preset.name);
    EXPECT_EQ(entries(device()->actsAs()), names);
    EXPECT_EQ(device()->actsAs()->currentText(), QStringLiteral("ZC002 frame"));

    choose(device()->actsAs(), QStringLiteral("Apple TV"));
    EXPECT_EQ(model->selectedID(), QStringLiteral("appletv"));
    EXPECT_EQ(logTexts(), QStringList { QStringLiteral("Now Apple TV.") });
    EXPECT_EQ(settings.value(QStringLiteral("preset")).toString(), QStringLiteral("appletv"));
    EXPECT_EQ(device()->note()->text(), model->preset().note);

    // Refills from the model (an edit of the preset, a selection made elsewhere) write nothing back.
    typeAndReturn(device()->size()->widthField(), QStringLiteral("1000"));
    model->setSelectedID(QStringLiteral("pi"));
    EXPECT_EQ(device()->actsAs()->currentText(), QStringLiteral("Raspberry Pi"));
    // The log runs newest first. The width edit adds no line and the model's selection adds one; a
    // second Raspberry Pi line would mean that the refilled picker had picked again.
    EXPECT_EQ(
        logTexts(), (QStringList { QStringLiteral("Now Raspberry Pi."), QStringLiteral("Now Apple TV.") }));
}

TEST_F(DeviceTest, DrawsAndInputWriteTheSelectedPresetAndTheEngineRowFollowsTheForm)
{
    EXPECT_EQ(
        entries(device()->draws()), (QStringList { QStringLiteral("HTML deck"), QStringLiteral("Native") }));
    EXPECT_EQ(entries(device()->input()),
        (QStringList { QStringLiteral("touch"), QStringLiteral("remote"), QStringLiteral("none") }));
    EXPECT_TRUE(device()->engineShown());

    choose(device()->draws(), QStringLiteral("Native"));
    EXPECT_EQ(model->preset().form, DrawForm::Native);
    EXPECT_FALSE(device()->engineShown());
    choose(device()->input(), QStringLiteral("none"));
    EXPECT_EQ(model->preset().input, ScreenInput::None);
    choose(device()->draws(), QStringLiteral("HTML deck"));
    EXPECT_TRUE(device()->engineShown());
    // The edits went into the selected preset without selecting another, and unlike a pick in the
    // first list they are not logged.
    EXPECT_EQ(model->preset().id, QStringLiteral("zc002"));
    EXPECT_TRUE(model->entries().isEmpty());
}

TEST_F(DeviceTest, RotateSwapsTheSidesInTwoWrites)
{
    // One click gives two signals, so a listener to presetsChanged has to cope with two calls for
    // a single rotation. Rotating back to 1280 by 800 shows that neither side was lost on the way.
    QSignalSpy writes(model.get(), &PlayerModel::presetsChanged);
    device()->size()->rotateButton()->click();
    EXPECT_EQ(model->preset().width, 800);
    EXPECT_EQ(model->preset().height, 1280);
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(device()->size()->widthField()->text(), QStringLiteral("800"));
    EXPECT_EQ(device()->size()->heightField()->text(), QStringLiteral("1280"));
    device()->size()->rotateButton()->click();
    EXPECT_EQ(model->preset().width, 1280);
    EXPECT_EQ(model->preset().height, 800);
}

// Any whole number is taken as it is, zero, negative and the largest 64-bit ones included: the
// stage shows no screen for what it can't scale. Text that is no whole number, or a number
// beyond 64 bits, is not taken and the field shows the kept value again.
TEST_F(DeviceTest, ASizeFieldTakesWholeNumbersOnlyAndNeverWrapsThem)
{
    struct Case
    {
        const char *typed;
        std::int64_t width;
        const char *shown;
    };
    // The order of the rows matters, because a refused text expects the value left by an earlier
    // row. One past the 64-bit maximum keeps the maximum entered just before it, and the last
    // five, from 1,280 to the empty text, expect the 1280 entered before them.
    const Case cases[] = {
        { "1024", 1024, "1024" },
        { " 640 ", 640, "640" },
        { "0", 0, "0" },
        { "-5", -5, "-5" },
        { "9223372036854775807", std::numeric_limits<std::int64_t>::max(), "9223372036854775807" },
        { "9223372036854775808", std::numeric_limits<std::int64_t>::max(), "9223372036854775807" },
        { "-9223372036854775808", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808" },
        { "1280", 1280, "1280" },
        { "1,280", 1280, "1280" },
        { "12a", 1280, "1280" },
        { "1e3", 1280, "1280" },
        { "12.5", 1280, "1280" },
        { "", 1280, "1280" },
    };
    QLineEdit *width = device()->size()->widthField();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        typeAndReturn(width, QString::fromUtf8(c.typed));
        EXPECT_EQ(model->preset().width, c.width);
        EXPECT_EQ(width->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(model->preset().height, 800);
    }
    // The height field the same way, committed by leaving the field.
    QLineEdit *height = device()->size()->heightField();
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("-1"));
    // Sent by hand, so the test doesn't depend on the window having the real focus.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(height, &leave);
    EXPECT_EQ(model->preset().height, -1);
    // The report still has to be produced from a height of -1.
    EXPECT_FALSE(panel->reports()->report()->shown().isEmpty());
}

TEST_F(DeviceTest, SizesReadAndShowWithoutGroupSeparatorsInEveryLocale)
{
    for (const QLocale::Language language :
        { QLocale::English, QLocale::German, QLocale::French, QLocale::Hindi, QLocale::Arabic }) {
        const QLocale locale(language);
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        // The expected text is joined from 1 and 280, both below a thousand, so it has the
        // locale's own digits but can't contain a separator.
        EXPECT_EQ(SizeRow::sideText(1280), locale.toString(1) + locale.toString(280));
        EXPECT_EQ(SizeRow::readSide(SizeRow::sideText(1234567)), 1234567);
        // Plain ASCII digits are read in each of these locales, also where the locale writes
        // others.
        EXPECT_EQ(SizeRow::readSide(QStringLiteral("1280")), 1280);
        EXPECT_EQ(SizeRow::readSide(locale.toString(1) + locale.groupSeparator() + locale.toString(280)),
            std::nullopt);
    }
    // The default locale belongs to the whole process: without this, later tests would run in the
    // last locale of the loop.
    QLocale::setDefault(QLocale::c());
}

TEST_F(DeviceTest, TheEngineFieldWritesEachEditOnceWithoutEchoes)
{
    const QString before = model->preset().engineUserAgent;
    QSignalSpy writes(model.get(), &PlayerModel::presetsChanged);
    EngineField *engine = device()->engine();
    EXPECT_EQ(engine->toPlainText(), before);
    engine->moveCursor(QTextCursor::End);
    // Three keys, space, X and 1, make the three writes counted below: each keystroke is taken at
    // once, without Return. A refill that wrote back would raise the count.
    QTest::keyClicks(engine, QStringLiteral(" X1"));
    EXPECT_EQ(model->preset().engineUserAgent, before + QStringLiteral(" X1"));
    EXPECT_EQ(writes.count(), 3);
    EXPECT_EQ(engine->textCursor().position(), before.size() + 3); // the refill left the cursor alone
    EXPECT_EQ(panel->reports()->userAgent()->shown(), model->preset().clientToken());

    // A preset chosen elsewhere shows its own engine user agent and writes nothing.
    model->setSelectedID(QStringLiteral("firetv"));
    EXPECT_EQ(engine->toPlainText(), model->preset().engineUserAgent);
    EXPECT_EQ(writes.count(), 3);
}

// The same fixture under another name, so the modules tests run and report as a suite of their
// own.
class ModulesTest : public DeviceTest
{
};

TEST_F(ModulesTest, ReturnTakesTheModulesAndShowsThemNormalised)
{
    QLineEdit *modules = device()->modules();
    EXPECT_EQ(modules->text(), QStringLiteral("chime"));
    EXPECT_EQ(modules->placeholderText(), QStringLiteral("chime, screen"));

    // Commas, semicolons and spaces all separate. Chime is lowercased, the empty entry and the
    // second chime are dropped, and Bad! is left out while the slash in cam/2 is allowed. The
    // field then shows the kept list joined with a comma and a space.
    typeAndReturn(modules, QStringLiteral("Chime; screen,,chime  Bad! cam/2"));
    EXPECT_EQ(model->preset().modules,
        (QStringList { QStringLiteral("chime"), QStringLiteral("screen"), QStringLiteral("cam/2") }));
    EXPECT_EQ(modules->text(), QStringLiteral("chime, screen, cam/2"));

    // An empty text is a valid entry: it clears the list.
    typeAndReturn(modules, QString());
    EXPECT_TRUE(model->preset().modules.isEmpty());
    EXPECT_EQ(modules->text(), QString());
}

TEST_F(ModulesTest, TypingIsNotTakenOnLeavingTheFieldAndASwitchOfPresetDiscardsIt)
{
    QLineEdit *modules = device()->modules();
    type(modules, QStringLiteral("screen"));
    // Unlike the size fields, this one doesn't take its text when it loses the focus. The text
    // stays on show, so field and model differ until Return or a switch of preset.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(modules, &leave);
    EXPECT_EQ(model->preset().modules, QStringList { QStringLiteral("chime") });
    EXPECT_EQ(modules->text(), QStringLiteral("screen"));

    choose(device()->actsAs(), QStringLiteral("Custom"));
    EXPECT_EQ(modules->text(), model->preset().modules.join(QStringLiteral(", ")));
    // Coming back shows chime, so the typed screen was neither kept in the field nor written to
    // the preset that was left.
    choose(device()->actsAs(), QStringLiteral("ZC002 frame"));
    EXPECT_EQ(modules->text(), QStringLiteral("chime"));
    EXPECT_EQ(model->preset().modules, QStringList { QStringLiteral("chime") });
}

TEST_F(ModulesTest, AFreshPanelStartsFromTheSelectedPreset)
{
    // Without Return the text exists in the old panel's field alone and goes with it.
    type(device()->modules(), QStringLiteral("typed, not taken"));
    panel = std::make_unique<DeveloperPanel>(*model);
    EXPECT_EQ(device()->modules()->text(), QStringLiteral("chime"));
}

class ReportsTest : public PanelTest
{
protected:
    // The headers of the next deck call the client makes for the selected preset.
    RecordedRequest deckCall()
    {
        const ScreenClient client = model->client(model->preset().id);
        const auto loaded = started(client.loadDeck(model->preset(), model->network()));
        // The call ends asynchronously, so the request is looked up after the answer has come. The
        // server keeps earlier calls as well, hence the last one.
        EXPECT_TRUE(TestScreenServer::waitUntil([&] { return loaded->has_value(); }));
        const QList<RecordedRequest> requests = server.requests();
        EXPECT_EQ(requests.back().path, "/screen/deck");
        return requests.back();
    }
};

TEST_F(ReportsTest, TheShownTextsAreWhatTheClientSendsAndFollowEditsAtOnce)
{
    useTestServer();
    ReportsSection *reports = panel->reports();
    // The headers are those the server received, not ones computed from the preset, so the panel
    // is held against what really went out.
    RecordedRequest sent = deckCall();
    EXPECT_EQ(QString::fromUtf8(sent.header("User-Agent")), reports->userAgent()->shown());
    EXPECT_EQ(QString::fromUtf8(sent.header("Vorn-Report")), reports->report()->shown());

    const QString agentBefore = reports->userAgent()->shown();
    const QString reportBefore = reports->report()->shown();
    typeAndReturn(panel->device()->modules(), QStringLiteral("chime, screen"));
    choose(panel->device()->input(), QStringLiteral("touch"));
    // Compared before the next deck call is made: the texts follow the edits themselves, not the
    // sending.
    EXPECT_NE(reports->userAgent()->shown(), agentBefore);
    EXPECT_NE(reports->report()->shown(), reportBefore);
    EXPECT_TRUE(reports->userAgent()->shown().contains(QStringLiteral("screen")));

    sent = deckCall();
    EXPECT_EQ(QString::fromUtf8(sent.header("User-Agent")), reports->userAgent()->shown());
    EXPECT_EQ(QString::fromUtf8(sent.header("Vorn-Report")), reports->report()->shown());
}

TEST_F(ReportsTest, AnHtmlPresetShowsTheTokenAloneWithoutTheEngine)
{
    const DevicePreset preset = model->preset();
    EXPECT_EQ(panel->reports()->userAgent()->shown(), preset.clientToken());
    EXPECT_EQ(panel->reports()->report()->shown(), preset.report());
    EXPECT_FALSE(panel->reports()->userAgent()->shown().contains(preset.engineUserAgent));
}

// A report longer than the panel shows is cut for showing only: copying it gives what the client
// sends, and a selection within the shown part copies just that part.
TEST_F(ReportsTest, ALongReportIsCopiedWhole)
{
    DevicePreset preset = model->preset();
    preset.form = DrawForm::Native;
    // The names alone come to 1390 characters: 10 of 8, 90 of 9 and 50 of 10. The assertion below
    // makes sure that the report exceeds the limit, as a report shown whole would prove nothing
    // about the cut.
    for (int module = 0; module < 150; ++module)
        preset.modules.append(QStringLiteral("module_%1").arg(module));
    model->setPreset(preset);
    SelectableText *text = panel->reports()->report();
    const QString report = model->preset().report();
    ASSERT_GT(report.size(), maxShownCharacters);
    EXPECT_EQ(text->shown(), report.left(maxShownCharacters) + QChar(0x2026));

    // Sets the anchor first and then moves the cursor away from it, so a from beyond to gives a
    // backward selection.
    const auto select = [text](int from, int to) {
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
    };
    text->selectAll();
    text->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), report);
    // From within the text through the cut mark: the rest of the whole text.
    select(500, maxShownCharacters + 1);
    // The mark lies between positions maxShownCharacters and maxShownCharacters + 1, so this
    // selection takes it in. It stands for the whole remainder: the copied text runs on to the end
    // of the report and doesn't contain the mark.
    EXPECT_EQ(text->selectedText(), report.sliced(500));
    // Backwards, the same.
    select(maxShownCharacters + 1, 500);
    EXPECT_EQ(text->selectedText(), report.sliced(500));
    // Up to the cut mark but not over it, and within the shown part: what is shown.
    select(0, maxShownCharacters);
    // This selection ends just before the mark, so nothing of the remainder comes along.
    EXPECT_EQ(text->selectedText(), report.left(maxShownCharacters));
    select(10, 20);
    text->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), report.mid(10, 10));
}

class ServerTest : public PanelTest
{
protected:
    QComboBox *picker() const { return panel->server()->picker(); }
};

TEST_F(ServerTest, TheNamedServersComeFirstAndAnOtherServerIsAnExtraLastEntry)
{
    EXPECT_EQ(entries(picker()),
        (QStringList { QStringLiteral("Production"), QStringLiteral("Local Quillon (3001)") }));
    EXPECT_EQ(picker()->currentText(), QStringLiteral("Production"));
    // The address `scripts/run --local` writes into its settings.
    EXPECT_EQ(ServerSection::choices().at(1).address, QUrl(QStringLiteral("http://127.0.0.1:3001")));

    // A pick reaches both the model and the saved settings.
    choose(picker(), QStringLiteral("Local Quillon (3001)"));
    EXPECT_EQ(model->server(), QUrl(QStringLiteral("http://127.0.0.1:3001")));
    EXPECT_EQ(settings.value(QStringLiteral("server")).toUrl(), model->server());

    // A trailing slash makes another address.
    model->setServer(QUrl(QStringLiteral("http://127.0.0.1:3001/")));
    EXPECT_EQ(entries(picker()),
        (QStringList { QStringLiteral("Production"), QStringLiteral("Local Quillon (3001)"),
            QStringLiteral("http://127.0.0.1:3001/") }));
    EXPECT_EQ(picker()->currentIndex(), 2);

    // The extra entry exists for a server that no name covers, so picking a named one brings the
    // count from three back to two.
    choose(picker(), QStringLiteral("Production"));
    EXPECT_EQ(model->server(), PlayerModel::productionServer());
    EXPECT_EQ(picker()->count(), 2);
}

TEST_F(ServerTest, OtherTakesAddressesWhoseSchemeBeginsWithHttpOnReturn)
{
    struct Case
    {
        const char *typed;
        bool taken;
    };
    // What counts is how the text begins and whether it reads as an address, not whether a server
    // could be there: http:x is taken without a host, while HTTP in capitals and a host with a
    // space are refused. Host and port without a scheme are refused too.
    const Case cases[] = {
        { "ftp://files.example/", false },
        { "192.168.1.20:3001", false },
        { "screens.example:3001", false },
        { "HTTP://screens.example/", false },
        { "http://exa mple/", false },
        { "", false },
        { "https://screens.example.org", true },
        { "http://192.168.1.20:3001", true },
        { "http:x", true },
    };
    QLineEdit *other = panel->server()->other();
    EXPECT_FALSE(other->placeholderText().isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row starts from production, so a refused text shows as production and not as the
        // address of the row before.
        model->setServer(PlayerModel::productionServer());
        const QString typed = QString::fromUtf8(c.typed);
        typeAndReturn(other, typed);
        // The typed text stays in the field whether it was taken or not.
        EXPECT_EQ(other->text(), typed);
        const QUrl expected = c.taken ? QUrl(typed) : PlayerModel::productionServer();
        EXPECT_EQ(model->server(), expected);
        EXPECT_EQ(settings.value(QStringLiteral("server")).toUrl(), expected);
    }
    EXPECT_EQ(picker()->currentText(), QStringLiteral("http:x"));
}

class NetworkTest : public PanelTest
{
};

TEST_F(NetworkTest, TheControlsWriteTheConditionsAndFollowThemWithoutWritingBack)
{
    NetworkSection *network = panel->network();
    EXPECT_EQ(network->delayLabel()->text(), QStringLiteral("Slow: 0 s before each deck call"));
    EXPECT_EQ(network->delay()->minimum(), 0);
    EXPECT_EQ(network->delay()->maximum(), 20);

    network->delay()->setValue(3);
    EXPECT_EQ(model->network().delay, 3);
    EXPECT_EQ(network->delayLabel()->text(), QStringLiteral("Slow: 3 s before each deck call"));
    network->offline()->click();
    EXPECT_EQ(model->network(), (NetworkConditions { true, 3 }));

    QSignalSpy changes(model.get(), &PlayerModel::networkChanged);
    // 12.6 lies between two steps of the slider. Slider and label round it to 13 while the model
    // keeps 12.6; a slider that wrote its own value back would leave 13 there and signal a second
    // time.
    model->setNetwork({ false, 12.6 });
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(network->offline()->isChecked());
    EXPECT_EQ(network->delay()->value(), 13);
    EXPECT_EQ(network->delayLabel()->text(), QStringLiteral("Slow: 13 s before each deck call"));
    EXPECT_EQ(model->network().delay, 12.6);
}

TEST(NetworkSlowText, WritesTheDelayInTheUsersLocaleWithoutFraction)
{
    EXPECT_EQ(NetworkSection::slowText(0), QStringLiteral("Slow: 0 s before each deck call"));
    // 2.4 becomes 2 here and 12.6 becomes 13 in the test above: the text rounds to the nearest
    // second, it doesn't cut off the fraction.
    EXPECT_EQ(NetworkSection::slowText(2.4), QStringLiteral("Slow: 2 s before each deck call"));
    EXPECT_EQ(NetworkSection::slowText(20), QStringLiteral("Slow: 20 s before each deck call"));
}

class NowTest : public PanelTest
{
protected:
    // Unreadable JSON records a failure and gives an empty deck, so the test goes on without
    // asking a failed result for its value.
    static Deck deck(const char *json)
    {
        const auto read = Deck::read(QByteArray(json));
        EXPECT_TRUE(read.ok()) << json;
        return read.ok() ? read.value() : Deck {};
    }
};

TEST_F(NowTest, TheStatusLineTellsTheLastDecksState)
{
    struct Case
    {
        const char *deck;
        const char *status;
    };
    const Case cases[] = {
        { R"({"state":"unclaimed","code":"ABC123"})",
            "Showing code ABC123. Connect it with connect_device." },
        { R"({"state":"unclaimed"})", "Showing code ?. Connect it with connect_device." },
        { R"({"state":"unassigned","message":"Ask Ann."})", "Ask Ann." },
        { R"({"state":"unassigned","message":""})", "" },
        { R"({"state":"unassigned"})", "Connected, no board." },
        { R"({"state":"assigned","board":{"id":"b","name":"Meals"},"cards":[{"id":"1"}]})",
            "Showing \"Meals\": 1 cards." },
        { R"({"state":"assigned"})", "Showing \"?\": 0 cards." },
        { R"({"state":"sleeping","board":{"id":"b","name":"Meals"}})",
            "Black: \"Meals\" is in its off hours." },
        { R"({"state":"sleeping"})", "Black: \"the board\" is in its off hours." },
        { R"({"state":"revoked"})", "Disconnected." },
        { R"({"state":"Assigned"})", "Disconnected." },
    };
    // Checked before the loop, because the first deck replaces this text for good.
    EXPECT_EQ(panel->now()->status()->shown(), QStringLiteral("Waiting for the first deck call."));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deck);
        model->noteDeck(deck(c.deck), 5);
        EXPECT_EQ(panel->now()->status()->shown(), QString::fromUtf8(c.status));
    }
}

TEST_F(NowTest, TheLastErrorShowsInTheErrorColourUntilTheNextDeck)
{
    SelectableText *error = panel->now()->error();
    EXPECT_TRUE(error->isHidden());
    model->log(QStringLiteral("Deck call failed: 502."), true);
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->shown(), QStringLiteral("Deck call failed: 502."));
    // The role here is Text, the one text edits draw with, where labels use WindowText.
    EXPECT_EQ(error->palette().color(QPalette::Text), errorColor());
    // The deck itself clears the error; it doesn't have to be an assigned one.
    model->noteDeck(deck(R"({"state":"unclaimed","code":"A"})"), 5);
    EXPECT_TRUE(error->isHidden());
}

TEST_F(NowTest, ReloadForgetAndDemo)
{
    useTestServer();
    // Gives the forget button something to delete: without a saved cookie, the check for its
    // absence would hold even if nothing were removed.
    cookies.saveNow(model->client(QStringLiteral("appletv")).cookieKey(), QStringLiteral("vorn_screen=c"));
    model->log(QStringLiteral("earlier"));
    panel->now()->reloadButton()->click();
    EXPECT_EQ(model->generation(), 1);
    // The front entry is the newest, so the earlier line has moved behind it.
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Reloaded."));
    EXPECT_FALSE(model->entries().front().failed);

    panel->now()->forgetButton()->click();
    EXPECT_EQ(model->generation(), 2);
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Forgot this device; it says hello again."));
    EXPECT_FALSE(cookies.loadNow(model->client(QStringLiteral("appletv")).cookieKey()).has_value());

    panel->now()->demoButton()->click();
    EXPECT_TRUE(model->demo());
}

} // namespace

namespace {

// Texts from the server and the page are shown as written and cut to what the panel can show, so
// megabyte texts don't stall it.
TEST_F(NowTest, ServerTextsArePlainAndCut)
{
    const QString markup = QStringLiteral("<b>Ask</b> <img src=x>");
    // Three characters 400000 times make 1.2 million.
    const QString huge = QStringLiteral("<i>").repeated(400000);
    const QString cut = huge.left(maxShownCharacters) + QChar(0x2026);
    JSONValue::Object message { { QStringLiteral("state"), JSONValue(QStringLiteral("unassigned")) },
        { QStringLiteral("message"), JSONValue(markup) } };
    model->noteDeck(Deck::read(JSONValue(message)).value(), 1);
    EXPECT_EQ(panel->now()->status()->shown(), markup);
    message[QStringLiteral("message")] = JSONValue(huge);
    model->noteDeck(Deck::read(JSONValue(message)).value(), 1);
    EXPECT_EQ(panel->now()->status()->shown(), cut);

    model->log(huge, true);
    EXPECT_EQ(panel->now()->error()->shown(), cut);
    // The five characters of the prefix count towards the limit, so that much less of the long
    // text is shown.
    const QString result = QStringLiteral("200: ") + huge;
    model->setLastActionResult(result);
    EXPECT_EQ(panel->send()->result()->shown(), result.left(maxShownCharacters) + QChar(0x2026));

    // Each of them is copied whole.
    const std::pair<SelectableText *, QString> copied[] = {
        { panel->now()->status(), huge },
        { panel->now()->error(), huge },
        { panel->send()->result(), result },
    };
    for (const auto &[text, whole] : copied) {
        text->selectAll();
        EXPECT_EQ(text->selectedText(), whole);
    }
}

} // namespace

namespace {

// Scrolling through the panel must not change the pickers it passes over.
TEST_F(DeviceTest, TheWheelOverAnUnfocusedPickerScrollsInsteadOfPicking)
{
    QComboBox *picker = device()->actsAs();
    // Turns the wheel both ways: at an end of the list one direction couldn't move the picker
    // anyway, and a test with that direction alone would pass without proving anything.
    for (const int delta : { -120, 120, -120 }) {
        QWheelEvent wheel(QPointF(5, 5), picker->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picker, &wheel);
    }
    EXPECT_EQ(model->selectedID(), QStringLiteral("zc002"));
    EXPECT_TRUE(model->entries().isEmpty());
}

} // namespace

namespace {

// Long words from the server (a compact JSON report, an unbroken message) wrap or clip inside
// the panel's width instead of widening it.
TEST_F(NowTest, LongWordsStayWithinThePanelsWidth)
{
    // One run of letters without a space offers no place to break between words.
    const QString word = QStringLiteral("W").repeated(5000);
    // A native preset, whose compact report is longer than the panel is wide.
    model->setSelectedID(QStringLiteral("appletv"));
    JSONValue::Object message { { QStringLiteral("state"), JSONValue(QStringLiteral("unassigned")) },
        { QStringLiteral("message"), JSONValue(word) } };
    model->noteDeck(Deck::read(JSONValue(message)).value(), 1);
    model->log(word, true);
    started(model->receive(
        command(QStringLiteral("c1"), word + QStringLiteral(".play")), QStringLiteral("page")));
    model->setLastActionResult(word);
    // A native preset's report lists its modules: far wider than the panel in any font.
    DevicePreset preset = model->preset();
    preset.form = DrawForm::Native;
    model->setPreset(preset);
    panel->resize(400, 900);
    // Widths and heights come from the layout, which needs the panel shown and its events run
    // before they can be measured.
    panel->show();
    pumpEvents();
    const auto *scroll = panel->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    // Content wider than the viewport would mean that some text had widened the panel.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    const int line = panel->now()->status()->fontMetrics().lineSpacing();
    // Cutting the word to one line would also keep the panel narrow, so the height has to show
    // that the text really wraps.
    EXPECT_GT(panel->now()->status()->height(), 3 * line);
    EXPECT_GT(panel->reports()->report()->height(), line);
}

} // namespace
