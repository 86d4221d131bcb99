/*
 * Drives a shown NativeScreenView with synthetic keys and clicks and judges it by its screen
 * state, its card player and the bodies that reach a local test server. Live sessions are put on
 * by hand once the first deck has arrived. Posts travel asynchronously, so the tests poll for them
 * with a time limit, while polls and card changes follow a fake clock that moves when a test
 * advances it. Input goes to the view's host widget, the one that also paints.
 */
#include "app/NativeScreenView.h"

#include "ShellTestSupport.h"
#include "protocol/JSONValue.h"
#include "renderer/Renderer.h"
#include "renderer/host/RenderHost.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

class NativeScreenViewTest : public testing::Test, public ShellFixture
{
protected:
    // The deck goes through to ShellFixture, so a derived fixture can start the same view on
    // another one; the base must be ready before the body uses its model.
    explicit NativeScreenViewTest(const QByteArray &deck = unclaimedDeck)
        : ShellFixture(deck)
    {
        model->setSelectedID(QStringLiteral("appletv"));
        view = std::make_unique<NativeScreenView>(*model, model->preset());
        // 960 × 540 at scale 0.5 has room for a 1920 × 1080 screen.
        view->setScale(0.5);
        view->resize(960, 540);
        view->show();
        // Qt gives the keyboard focus to widgets of the active window; without this the checks of
        // focused() could not hold.
        QApplication::setActiveWindow(view.get());
    }
    // The view was built on the fixture's model, so it goes first, while the base is still whole.
    ~NativeScreenViewTest() override { view.reset(); }

    // After the first deck, which would end a session started before it; the clock stands still,
    // so no other deck comes.
    void startLive()
    {
        ASSERT_TRUE(TestScreenServer::waitUntil([&] { return view->screen().state().deck.has_value(); }));
        view->screen().applyLive(Deck::Live { QStringLiteral("s1"), QStringLiteral("Ada"), {}, {} });
        ASSERT_TRUE(view->screen().state().live.has_value());
    }

    // The live messages posted so far, read back as JSON.
    QList<JSONValue> liveMessages() const
    {
        QList<JSONValue> messages;
        for (const QByteArray &body : bodies("POST", "/screen/action"))
            messages.append(JSONValue::parse(body).value());
        return messages;
    }

    static JSONValue keyMessage(const char *key)
    {
        // Parsed like the posted bodies, so that values are compared and not spellings. The key
        // name is spliced in unescaped and must therefore need no JSON escaping.
        const QByteArray text = R"({"v":1,"type":"live","name":"input","input":{"kind":"key","key":")"
            + QByteArray(key) + R"("}})";
        return JSONValue::parse(text).value();
    }

    std::unique_ptr<NativeScreenView> view;
};

TEST_F(NativeScreenViewTest, KeysOnTheLiveSurfaceBecomeLiveInput)
{
    startLive();
    // Nothing here has set the focus: the start of the session took it.
    EXPECT_TRUE(view->focused());
    const std::pair<Qt::Key, const char *> keys[] = {
        { Qt::Key_Up, "up" },
        { Qt::Key_Down, "down" },
        { Qt::Key_Left, "left" },
        { Qt::Key_Right, "right" },
        { Qt::Key_Return, "select" },
        { Qt::Key_Space, "playPause" },
    };
    QList<JSONValue> expected;
    for (const auto &[key, name] : keys) {
        QTest::keyClick(&view->host(), key);
        expected.append(keyMessage(name));
        // Waiting after each key ties a missing post to the name of the key that failed.
        ASSERT_TRUE(TestScreenServer::waitUntil([&] { return liveMessages().size() == expected.size(); }))
            << name;
    }
    // Requests may overtake each other; each key went exactly once.
    QList<JSONValue> sent = liveMessages();
    for (const JSONValue &message : expected) {
        EXPECT_EQ(sent.count(message), 1) << message.serialize().value().toStdString();
    }
    // That nothing was posted can't be waited for, so a key that does post follows. Six messages
    // plus one, with "up" among them twice, leave no room for one from A.
    QTest::keyClick(&view->host(), Qt::Key_A); // not one of ours: nothing is posted
    QTest::keyClick(&view->host(), Qt::Key_Up, Qt::ShiftModifier); // modifiers are not looked at
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return liveMessages().size() == expected.size() + 1; }));
    EXPECT_EQ(liveMessages().count(keyMessage("up")), 2);
}

// Holding a key posts it once: its repeats are not new presses, so the server is not flooded.
TEST_F(NativeScreenViewTest, AHeldKeyOfTheLiveSurfacePostsOnce)
{
    startLive();
    for (const Qt::Key key : { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Return,
             Qt::Key_Space, Qt::Key_Escape }) {
        // The last argument marks the press as an auto-repeat; a press from QTest::keyClick is not
        // marked so.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&view->host(), &repeat);
    }
    // Escape was among the repeats, and a repeated Escape must not end the session either.
    EXPECT_TRUE(view->screen().state().live.has_value());
    // A real press gives the test something to wait for. Right was also among the repeats, so had
    // one of them been posted, the list below would hold more than this single message.
    QTest::keyClick(&view->host(), Qt::Key_Right);
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return !liveMessages().isEmpty(); }));
    pumpEvents();
    EXPECT_EQ(liveMessages(), QList<JSONValue> { keyMessage("right") });
}

TEST_F(NativeScreenViewTest, AClickSendsSelectAndTakesTheFocus)
{
    startLive();
    // The session took the focus when it started; it is dropped here so that the click has to
    // bring it back.
    view->clearFocus();
    QTest::mouseClick(&view->host(), Qt::LeftButton, {}, QPoint(480, 400));
    EXPECT_TRUE(view->focused());
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return liveMessages().size() == 1; }));
    EXPECT_EQ(liveMessages().first(), keyMessage("select"));
}

TEST_F(NativeScreenViewTest, EscapeEndsTheSessionAtOnceAndPostsTheExit)
{
    startLive();
    QTest::keyClick(&view->host(), Qt::Key_Escape);
    // Checked before any waiting: the session ends and the focus goes without an answer from the
    // server.
    EXPECT_FALSE(view->screen().state().live.has_value());
    EXPECT_FALSE(view->focused());
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return liveMessages().size() == 1; }));
    EXPECT_EQ(liveMessages().first(), JSONValue::parse(R"({"v":1,"type":"live","name":"exit"})").value());
}

TEST_F(NativeScreenViewTest, OutsideALiveSessionKeysAndClicksPostNothing)
{
    // Waits for the deck first, so that the input meets a drawn deck and not the screen before it.
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return view->screen().state().deck.has_value(); }));
    // Left differs from the Down pressed later, so a stray post could not pass for the expected
    // one.
    QTest::keyClick(&view->host(), Qt::Key_Left);
    QTest::mouseClick(&view->host(), Qt::LeftButton, {}, QPoint(480, 270));
    // A key of the session that follows is the first and only message.
    startLive();
    QTest::keyClick(&view->host(), Qt::Key_Down);
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return !liveMessages().isEmpty(); }));
    pumpEvents();
    EXPECT_EQ(liveMessages(), QList<JSONValue> { keyMessage("down") });
}

// Server texts of any length, with markup or without a place to break, are drawn as they came and
// never stop the screen.
TEST_F(NativeScreenViewTest, DrawsHugeAndMarkedUpServerTextsInEveryScreen)
{
    const QString words = QStringLiteral("<b>bold</b> **strong** [link](http://x) &amp; ").repeated(4000);
    const QString unbroken = QStringLiteral("W").repeated(100000);
    for (const QString &text : { words, unbroken }) {
        // The states build on each other: each push_back stores a copy, and the next lines add to
        // the same object. For each text this makes one state without a deck, four with a deck,
        // and three with a native deck, the last of them live; the error text stays set in all
        // eight.
        NativeScreenState state;
        state.error = text;
        std::vector<NativeScreenState> states { state };
        state.deck = Deck {};
        // The text itself serves as the fourth name, a state that the view can't know.
        for (const QString &name :
            { QStringLiteral("unclaimed"), QStringLiteral("unassigned"), QStringLiteral("assigned"), text }) {
            state.deck->state = name;
            state.deck->code = text;
            state.deck->owner = text;
            state.deck->message = text;
            state.deck->board = Deck::Board { text, text };
            states.push_back(state);
        }
        // The loop left the long text as the state's name.
        state.deck->state = QStringLiteral("assigned");
        state.native = NativeDeck {};
        state.native->board = NativeDeck::Board { text, text };
        state.native->form = QStringLiteral("native");
        states.push_back(state); // the card player
        state.native->module = QStringLiteral("galley_mate");
        states.push_back(state);
        state.live = Deck::Live { text, text, text, text };
        states.push_back(state);
        for (const NativeScreenState &each : states) {
            // A scale of 0.25 turns 1920 × 1080 into 480 × 270. The size is all that is compared;
            // the point is that layout and painting come to an end.
            const QImage image = renderImage(view->content(each), QSizeF(1920, 1080), {}, 0.25, Qt::black);
            EXPECT_EQ(image.size(), QSize(480, 270));
        }
    }
}

// A deck of three cards that the card player can draw.
const QByteArray playableDeck = R"({"state": "assigned", "form": "native", "version": "1",
    "board": {"id": "b", "name": "Pantry"}, "definition": {"data": {}},
    "templates": {"default": {"type": "Text", "text": "{{title}}"}},
    "cards": [{"id": "a", "seconds": 5, "template": "default", "values": {"title": "A"}},
              {"id": "b", "seconds": 5, "template": "default", "values": {"title": "B"}},
              {"id": "c", "seconds": 5, "template": "default", "values": {"title": "C"}}]})";

// The same view on a native deck with cards. The player exists once that deck has arrived, so the
// tests wait for it before they touch it.
class NativeCardPlayerTest : public NativeScreenViewTest
{
protected:
    NativeCardPlayerTest()
        : NativeScreenViewTest(playableDeck)
    {
    }
};

TEST_F(NativeCardPlayerTest, AnAssignedNativeDeckPlaysAndKeepsItsPlaceAcrossDecks)
{
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return view->player() != nullptr; }));
    DeckPlayer *player = view->player();
    // Exactly the five seconds of the first card, which moves the index from 0 to 1.
    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(player->index(), 1);

    QTest::keyClick(&view->host(), Qt::Key_Space);
    EXPECT_TRUE(player->paused());
    // A held key's repeats change nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&view->host(), &repeat);
    EXPECT_EQ(player->index(), 1);

    // The next poll hands the same player the new deck.
    const int calls = int(bodies("GET", "/screen/deck").size());
    // Long enough for the next poll. The player is paused and sits these seconds out, which would
    // otherwise be the time of six cards.
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return bodies("GET", "/screen/deck").size() > calls; }));
    // The server has recorded the request, but its answer may still be on the way to the view.
    pumpEvents();
    // Keeping the same object is what carries the index and the pause over to the new deck.
    EXPECT_EQ(view->player(), player);
    EXPECT_EQ(player->index(), 1);
    EXPECT_TRUE(player->paused());

    // Another screen in between discards the player.
    view->screen().applyLive(Deck::Live { QStringLiteral("s1"), QStringLiteral("Ada"), {}, {} });
    // The pointer kept above must not be followed from here on.
    EXPECT_EQ(view->player(), nullptr);
}

TEST_F(NativeCardPlayerTest, AFadeFramePaintsTheCardsAgainWithoutLayingThemOut)
{
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return view->player() != nullptr; }));
    RenderHost &host = view->host();
    // grab() paints at once, so the first card is laid out and drawn before the key starts the
    // fade.
    host.grab(); // the first card on screen
    QTest::keyClick(&host, Qt::Key_Right);
    const QImage start = host.grab().toImage();
    // Counted after the first frame of the fade, when the incoming card has had its layout; from
    // here on a frame may repaint but not lay out.
    const int layouts = host.layoutCount();
    clock.advance(std::chrono::milliseconds(300));
    const QImage midway = host.grab().toImage();
    clock.advance(std::chrono::milliseconds(300));
    const QImage end = host.grab().toImage();
    // Both differences are needed: they show that the fade really moved in each 300 ms step,
    // without which an unchanged layout count would prove nothing.
    EXPECT_NE(midway, start);
    EXPECT_NE(end, midway);
    EXPECT_EQ(host.layoutCount(), layouts);
}

} // namespace
