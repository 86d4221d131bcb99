/*
 * Tests the deck player, which decides which card is on show, for how long, and how it is drawn.
 * The tests build small decks, hand them to a player on a FakeClock and move it by advancing the
 * clock, pressing keys, toggling the pause or setting another deck. The first fixture looks at
 * timing and positions, the second at the drawn texts, dots, clock and pictures, and the third at
 * the fade between cards. A drawing is built by body(), laid out once and can then be painted
 * repeatedly, which is how the tests tell a new frame from a new drawing.
 */
#include "board/deck/DeckPlayer.h"

#include "DrawnTexts.h"
#include "EncodedPictures.h"
#include "EventPump.h"
#include "FakeClock.h"
#include "JSONTestSupport.h"
#include "TestScreenServer.h"
#include "board/image/ImagePipeline.h"
#include "renderer/view/ViewRendering.h"

#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>

using namespace std::chrono_literals;

namespace vorn {
namespace {

// A playable deck of `count` cards "c0", "c1", … showing `seconds` each.
NativeDeck deckOf(int count, double seconds = 10, QString version = QStringLiteral("v1"))
{
    // The definition is there because without one no card timer runs. The version defaults to
    // "v1", so two decks made here count as the same version unless a test passes another.
    NativeDeck deck;
    deck.state = QStringLiteral("assigned");
    deck.form = QStringLiteral("native");
    deck.version = std::move(version);
    deck.definition = test::parsed(R"({"data": {"type": "object"}})");
    deck.cards.emplace();
    for (int i = 0; i < count; ++i)
        deck.cards->push_back({ QStringLiteral("c%1").arg(i), seconds, QStringLiteral("default"), {} });
    return deck;
}

class DeckPlayerTest : public ::testing::Test
{
protected:
    // The card position on show.
    int shown(const DeckPlayer &player) const
    {
        // The rows carry nothing but ids, and a deck without a card list gives none. The result
        // can differ from index(): a moment shows its own card, and an index beyond a shorter deck
        // is wrapped.
        std::vector<DefRow> rows(player.deck().cards ? player.deck().cards->size() : 0);
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].id = (*player.deck().cards)[i].id;
        return player.currentIndex(rows);
    }

    FakeClock clock;
};

TEST_F(DeckPlayerTest, ACardStaysItsSecondsButAtLeastFive)
{
    // The 2 seconds asked for are raised to 5, so the card is still there at 4.9 s and gone at 5
    // s. The 12 seconds of the second deck lie above the bound and are kept.
    DeckPlayer player(deckOf(3, 2), clock);
    clock.advance(4900ms);
    EXPECT_EQ(shown(player), 0);
    clock.advance(100ms);
    EXPECT_EQ(shown(player), 1);

    DeckPlayer slow(deckOf(3, 12), clock);
    clock.advance(11s);
    EXPECT_EQ(shown(slow), 0);
    clock.advance(1s);
    EXPECT_EQ(shown(slow), 1);
}

TEST_F(DeckPlayerTest, TheLastCardAdvancesToTheFirst)
{
    DeckPlayer player(deckOf(2, 5), clock);
    clock.advance(5s);
    clock.advance(5s);
    EXPECT_EQ(shown(player), 0);
}

TEST_F(DeckPlayerTest, DisplayTimesAreBoundedBeforeTheyBecomeDurations)
{
    // Nanoseconds in 64 bits cannot hold 1e300 seconds, and converting such a double is undefined.
    // The upper bound therefore has to be applied while the time is still a double.
    const auto year = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(DeckPlayer::longestCardSeconds));
    // NaN has no order, yet has to end at the lower bound like 2 and -3. Times between the bounds
    // keep their fraction, as 7.5 does.
    const struct
    {
        double seconds;
        std::chrono::nanoseconds time;
    } cases[] = {
        { 7.5, 7500ms },
        { 2, 5s },
        { -3, 5s },
        { std::numeric_limits<double>::quiet_NaN(), 5s },
        { 1e300, year },
        { std::numeric_limits<double>::infinity(), year },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeckPlayer::displayTime(c.seconds), c.time) << c.seconds;
}

TEST_F(DeckPlayerTest, APauseEndsAfterTenMinutesAndTheCardThenRunsItsFullTime)
{
    // The pause starts 6 s into a 10 s card and ends by itself after 599 + 1 = 600 s. The card
    // then needs 9.9 + 0.1 = 10 s more, not the 4 s it had left.
    DeckPlayer player(deckOf(3, 10), clock);
    clock.advance(6s);
    player.togglePause();
    clock.advance(599s);
    EXPECT_TRUE(player.paused());
    EXPECT_EQ(shown(player), 0);
    clock.advance(1s);
    EXPECT_FALSE(player.paused());

    clock.advance(9900ms);
    EXPECT_EQ(shown(player), 0);
    clock.advance(100ms);
    EXPECT_EQ(shown(player), 1);
}

TEST_F(DeckPlayerTest, ResumingRestartsTheCardTime)
{
    // The card had 2 s to go when it was paused. After resuming it is still there 9 s later and
    // leaves at 10 s, so the earlier 8 s do not count.
    DeckPlayer player(deckOf(3, 10), clock);
    clock.advance(8s);
    player.togglePause();
    player.togglePause();
    clock.advance(9s);
    EXPECT_EQ(shown(player), 0);
    clock.advance(1s);
    EXPECT_EQ(shown(player), 1);
}

TEST_F(DeckPlayerTest, KeysStepPauseOrPassOn)
{
    // The handled column is what handleKey returns, so that a key the player has no use for can be
    // passed on. Arrows, Space and Return are taken even when there are too few cards for them to
    // change something.
    const struct
    {
        int cards;
        int key;
        bool handled;
        int index; // after one press from card 0
        bool paused;
    } cases[] = {
        { 3, Qt::Key_Right, true, 1, false },
        { 3, Qt::Key_Left, true, 2, false }, // the first card steps back to the last
        { 3, Qt::Key_Space, true, 0, true },
        { 3, Qt::Key_Return, true, 0, true },
        { 3, Qt::Key_A, false, 0, false },
        { 1, Qt::Key_Space, true, 0, false }, // consumed, nothing to pause
        { 1, Qt::Key_Right, true, 0, false },
        { 0, Qt::Key_Return, true, 0, false },
    };
    for (const auto &c : cases) {
        DeckPlayer player(deckOf(c.cards), clock);
        EXPECT_EQ(player.handleKey(c.key), c.handled) << c.cards << " cards, key " << c.key;
        EXPECT_EQ(player.index(), c.index) << c.cards << " cards, key " << c.key;
        EXPECT_EQ(player.paused(), c.paused) << c.cards << " cards, key " << c.key;
    }
}

TEST_F(DeckPlayerTest, StepsWrapBothWays)
{
    DeckPlayer player(deckOf(4), clock);
    player.step(-1);
    EXPECT_EQ(player.index(), 3);
    player.step(1);
    EXPECT_EQ(player.index(), 0);
    // Stepping from 0 by -9 gives -9, and the C++ remainder of that by 4 is -1. The index has to
    // be brought back into range: -9 + 12 = 3.
    player.step(-9);
    EXPECT_EQ(player.index(), 3);
}

TEST_F(DeckPlayerTest, SteppingWhilePausedKeepsThePauseWithAFreshWait)
{
    DeckPlayer player(deckOf(3), clock);
    player.togglePause();
    // By the second check 1000 s have passed since the pause began, more than its 600 s, but only
    // 500 s since the step. The last 100 s complete the wait that the step started.
    clock.advance(500s);
    player.step(1);
    clock.advance(500s);
    EXPECT_TRUE(player.paused());
    clock.advance(100s);
    EXPECT_FALSE(player.paused());
    EXPECT_EQ(shown(player), 1);
}

TEST_F(DeckPlayerTest, TheSameVersionKeepsTheRunningTimeAndANewOneRestartsIt)
{
    // Setting a deck of the same version 6 s into the card leaves its timer alone, so 4 s more
    // complete the 10 s.
    DeckPlayer player(deckOf(3, 10), clock);
    clock.advance(6s);
    player.setDeck(deckOf(3, 10));
    clock.advance(4s);
    EXPECT_EQ(shown(player), 1);

    clock.advance(6s);
    // The new version starts the 10 s over: after 4 s card 1 is still on show, and after 4 + 6 it
    // gives way to card 2.
    player.setDeck(deckOf(3, 10, QStringLiteral("v2")));
    clock.advance(4s);
    EXPECT_EQ(shown(player), 1);
    clock.advance(6s);
    EXPECT_EQ(shown(player), 2);
}

TEST_F(DeckPlayerTest, AShorterDeckShowsTheIndexModuloItsCount)
{
    // The stored index is not cut down when the deck shrinks. It stays 4, and only the position on
    // show is wrapped: 4 modulo 3 is 1.
    DeckPlayer player(deckOf(5), clock);
    player.step(4);
    player.setDeck(deckOf(3));
    EXPECT_EQ(player.index(), 4);
    EXPECT_EQ(shown(player), 1);
}

TEST_F(DeckPlayerTest, OneCardRunsItsTimerOnceAndStays)
{
    // When the time is up the step wraps from card 0 to card 0. The task key is unchanged, so no
    // second timer starts and nothing is left waiting.
    DeckPlayer player(deckOf(1, 5), clock);
    clock.advance(5s);
    EXPECT_EQ(player.index(), 0);
    EXPECT_EQ(clock.sleeperCount(), 0);
    player.togglePause();
    EXPECT_FALSE(player.paused());
}

TEST_F(DeckPlayerTest, TwoCardsWithOneIdKeepTheKeySoNoNewTimerStarts)
{
    // The first two cards share the id "c0". Moving from one to the other leaves the task key the
    // same, so the second card gets no timer and stays on show even after 60 s.
    NativeDeck deck = deckOf(3, 5);
    (*deck.cards)[1].id = QStringLiteral("c0");
    DeckPlayer player(deck, clock);
    clock.advance(5s);
    EXPECT_EQ(player.index(), 1);
    clock.advance(60s);
    EXPECT_EQ(player.index(), 1);
}

TEST_F(DeckPlayerTest, ADeckWithoutADefinitionRunsNoCardTimer)
{
    // The player then has no task key and so nothing to wait for, although the deck still has
    // three cards.
    NativeDeck deck = deckOf(3);
    deck.definition.reset();
    DeckPlayer player(deck, clock);
    EXPECT_FALSE(player.taskKey());
    EXPECT_EQ(clock.sleeperCount(), 0);
    // Taps and keys still act on the card count.
    player.togglePause();
    EXPECT_TRUE(player.paused());
}

TEST_F(DeckPlayerTest, TheTaskKeyNamesCardVersionAndPause)
{
    // The key joins the card id, the version and the pause with "|", and a missing version leaves
    // its place empty. A change in one of the three makes another key, which is what restarts the
    // wait.
    NativeDeck deck = deckOf(2);
    deck.version.reset();
    DeckPlayer player(deck, clock);
    EXPECT_EQ(player.taskKey(), QStringLiteral("c0||false"));
    player.togglePause();
    EXPECT_EQ(player.taskKey(), QStringLiteral("c0||true"));
}

TEST_F(DeckPlayerTest, AMomentShowsItsCardUntilItEnds)
{
    // The moment names its card by id and ends at a wall-clock time. A step during it moves the
    // index underneath while card 2 stays on show. The last check compares with index() and not
    // with a number, so it holds wherever the card timer has taken the index in those 31 s.
    DeckPlayer player(
        deckOf(4), clock, DeckPlayer::Moment { QStringLiteral("c2"), clock.wallNow().addSecs(30) });
    EXPECT_EQ(shown(player), 2);
    player.step(1);
    EXPECT_EQ(shown(player), 2);
    clock.advance(31s);
    EXPECT_EQ(shown(player), player.index());
}

TEST_F(DeckPlayerTest, TheClockRedrawsEveryFifteenSeconds)
{
    // A card of 1000 s outlasts the whole test, so the signals counted are not those of a card
    // advance. Redraws fall at 15, 30 and 45 s.
    NativeDeck deck = deckOf(1, 1000);
    deck.clock = true;
    DeckPlayer player(deck, clock);
    QSignalSpy changed(&player, &DeckPlayer::changed);
    clock.advance(14s);
    EXPECT_EQ(changed.count(), 0);
    clock.advance(1s);
    EXPECT_EQ(changed.count(), 1);
    clock.advance(30s);
    EXPECT_EQ(changed.count(), 3);

    deck.clock = false;
    player.setDeck(deck);
    // Counted after setDeck, so that a signal sent for the new deck itself does not matter.
    const int before = changed.count();
    clock.advance(60s);
    EXPECT_EQ(changed.count(), before);
}

// The drawing of a player: templates that name each card, and overlays by the deck's flags.
class DeckPlayerDrawingTest : public DeckPlayerTest
{
protected:
    static NativeDeck titledDeck(int count)
    {
        // Both templates print the card's title, the second with "other" in front, so the drawn
        // text tells which card and which template were used.
        NativeDeck deck = deckOf(count);
        deck.templates = *test::parsed(R"({"default": {"type": "Text", "text": "{{title}}"},
            "other": {"type": "Text", "text": "other {{title}}"}})")
                              .object();
        for (int i = 0; i < count; ++i)
            (*deck.cards)[std::size_t(i)].values.insert_or_assign(
                QStringLiteral("title"), JSONValue(QStringLiteral("card %1").arg(i)));
        return deck;
    }

    static QStringList texts(const DeckPlayer &player)
    {
        // The area is twice the default canvas of 640 × 360 in both directions, so cards without a
        // canvas size fill it exactly.
        return testing::drawnTexts(player.body(), QSizeF(1280, 720));
    }
};

TEST_F(DeckPlayerDrawingTest, ACanvasOfNoSizeIsLaidOutAt640By360AndScaledToFit)
{
    NativeDeck deck = titledDeck(1);
    deck.templates = *test::parsed(R"({"default": {"type": "ZStack", "background": "red",
        "children": [{"type": "Spacer"}]}})")
                          .object();
    DeckPlayer player(deck, clock);
    EXPECT_EQ(player.canvasSize(), QSizeF(640, 360));
    // The smaller ratio wins: 1280 ÷ 640 is 2, while 1000 ÷ 360 would be about 2.8 and too wide.
    EXPECT_DOUBLE_EQ(player.scale(QSizeF(1280, 1000)), 2);
    // Neither zero nor infinity can be divided into a scale, so such a canvas falls back to the
    // default size.
    deck.canvas = NativeDeck::Canvas { 0, std::numeric_limits<double>::infinity() };
    player.setDeck(deck);
    EXPECT_EQ(player.canvasSize(), QSizeF(640, 360));

    // The card fills 1280 × 720 in the middle, the background shows above and below.
    const QImage image = renderImage(player.body(), QSizeF(1280, 1000));
    // The card is 720 high in an area of 1000, so it spans 140 to 860: the points at 100 and 900
    // lie outside it and the one at 500 inside.
    EXPECT_EQ(image.pixelColor(640, 100).rgb(), player.backgroundColor().rgb());
    EXPECT_EQ(image.pixelColor(640, 500).red(), 255);
    EXPECT_EQ(image.pixelColor(640, 900).rgb(), player.backgroundColor().rgb());
}

TEST_F(DeckPlayerDrawingTest, OnlyAnExactLightModeGivesTheLightLook)
{
    // A deck without a mode and one with "Light" both get the dark look, since the mode is
    // compared with its case.
    NativeDeck deck = titledDeck(1);
    DeckPlayer player(deck, clock);
    EXPECT_FALSE(player.lightLook());
    EXPECT_EQ(player.backgroundColor(), QColor::fromRgbF(0.06f, 0.06f, 0.06f));
    deck.mode = QStringLiteral("Light");
    player.setDeck(deck);
    EXPECT_FALSE(player.lightLook());
    deck.mode = QStringLiteral("light");
    player.setDeck(deck);
    EXPECT_TRUE(player.lightLook());
    EXPECT_EQ(player.backgroundColor(), QColor::fromRgbF(0.97f, 0.97f, 0.97f));
}

TEST_F(DeckPlayerDrawingTest, ACardWithoutItsTemplateIsDrawnWithTheDefaultOne)
{
    NativeDeck deck = titledDeck(2);
    // Without the dots no position or pause text is drawn, so the card's own text is all there is
    // to compare.
    deck.dots = false;
    (*deck.cards)[0].templateName = QStringLiteral("other");
    (*deck.cards)[1].templateName = QStringLiteral("missing");
    DeckPlayer player(deck, clock);
    EXPECT_EQ(texts(player), QStringList { QStringLiteral("other card 0") });
    player.step(1);
    EXPECT_EQ(texts(player), QStringList { QStringLiteral("card 1") });
}

TEST_F(DeckPlayerDrawingTest, DotsUpToTwelveCardsThenThePositionAsText)
{
    // Dots are shapes and add nothing to the drawn texts, so twelve cards give the title alone.
    // The position text counts from 1.
    DeckPlayer twelve(titledDeck(12), clock);
    EXPECT_EQ(texts(twelve), QStringList { QStringLiteral("card 0") });
    DeckPlayer thirteen(titledDeck(13), clock);
    EXPECT_EQ(texts(thirteen), (QStringList { QStringLiteral("card 0"), QStringLiteral("1 / 13") }));
}

TEST_F(DeckPlayerDrawingTest, TheDotsMoveOnTheCardsFadeAndThePositionTextAtOnce)
{
    // At 1280 × 720 the 640 × 360 canvas is scaled by 2: three dots 6.8 pixels wide, 14.8 apart,
    // centred 25 pixels above the bottom.
    const QSizeF area(1280, 720);
    const auto brightness = [&](const View &drawing) {
        QImage image(area.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintView(drawing, painter);
        // The light of each dot: the sum over a square around it, which grows with its opacity
        // and its area.
        std::vector<int> sums;
        // The dots' centres are 14.8 apart around the middle at 640, and 695 is 25 above the
        // bottom of 720. A square is 13 pixels wide, so neighbouring squares do not overlap.
        for (const double x : { 625.2, 640.0, 654.8 }) {
            int sum = 0;
            for (int dy = -6; dy <= 6; ++dy) {
                for (int dx = -6; dx <= 6; ++dx)
                    sum += image.pixelColor(int(x) + dx, 695 + dy).red();
            }
            sums.push_back(sum);
        }
        return sums;
    };
    const auto laidOut = [&](const DeckPlayer &player) {
        // Built and laid out once, so that later paintings of the same drawing show the fade
        // moving on.
        const View drawing = player.body();
        layoutView(drawing, area);
        return drawing;
    };

    // Two cards of one id do not fade into each other, but their dots still have to move.
    NativeDeck sameIds = titledDeck(3);
    (*sameIds.cards)[1].id = (*sameIds.cards)[0].id;
    const struct
    {
        const char *cards;
        NativeDeck deck;
    } cases[] = { { "cards of their own ids", titledDeck(3) }, { "two cards of one id", sameIds } };
    for (const auto &c : cases) {
        DeckPlayer player(c.deck, clock);
        const std::vector<int> first = brightness(laidOut(player));
        player.handleKey(Qt::Key_Right);
        const View drawing = laidOut(player);
        // The first dot is still the bright one when the fade starts, the second when it ends.
        EXPECT_EQ(brightness(drawing), first) << c.cards;
        clock.advance(300ms);
        const std::vector<int> halfway = brightness(drawing);
        clock.advance(300ms);
        const std::vector<int> second = brightness(drawing);
        // The fade ends where a drawing made afresh stands: the second dot bright, the first dim.
        EXPECT_EQ(second, brightness(laidOut(player))) << c.cards;
        // The dots lie at different fractions of a pixel, so their sums are compared within 3 % of
        // the gap between bright and dim.
        EXPECT_NEAR(second[1], first[0], 0.03 * (first[0] - first[1])) << c.cards;
        EXPECT_NEAR(second[0], first[1], 0.03 * (first[0] - first[1])) << c.cards;

        // Halfway each of the two dots has half the opacity and half the scale of the bright dot
        // beyond the dim one: (0.665 × 1.125² − 0.38) ÷ (0.95 × 1.25² − 0.38) of the light
        // between them, so neither opacity nor scale jumps.
        const double expected = (0.665 * 1.125 * 1.125 - 0.38) / (0.95 * 1.25 * 1.25 - 0.38);
        // The expected share is about 0.42 and not 0.5, because the light grows with the square of
        // the scale.
        EXPECT_NEAR(double(halfway[0] - second[0]) / (first[0] - second[0]), expected, 0.04) << c.cards;
        EXPECT_NEAR(double(halfway[1] - first[1]) / (second[1] - first[1]), expected, 0.04) << c.cards;
        // The third dot is dim before and after the step, so its light must not change at all.
        EXPECT_EQ(halfway[2], first[2]) << c.cards;
    }

    // Above twelve cards the position text switches at once.
    DeckPlayer thirteen(titledDeck(13), clock);
    // The clock is not advanced after the key, so a position text that waited for the fade would
    // still read "1 / 13".
    thirteen.handleKey(Qt::Key_Right);
    EXPECT_EQ(texts(thirteen), (QStringList { QStringLiteral("card 1"), QStringLiteral("2 / 13") }));
}

TEST_F(DeckPlayerDrawingTest, ThePausedBadgeShowsOnlyWithTheDots)
{
    NativeDeck deck = titledDeck(3);
    DeckPlayer player(deck, clock);
    player.togglePause();
    EXPECT_TRUE(texts(player).contains(QStringLiteral("\u275A\u275A Paused")));
    // The player is still paused here; only the badge goes, together with the dots.
    deck.dots = false;
    player.setDeck(deck);
    EXPECT_EQ(texts(player), QStringList { QStringLiteral("card 0") });
}

TEST_F(DeckPlayerDrawingTest, TheClockShowsTheTimeInTheDecksZone)
{
    NativeDeck deck = titledDeck(1);
    deck.clock = true;
    deck.timeZone = QStringLiteral("Asia/Tokyo");
    DeckPlayer player(deck, clock);
    // 09:00 UTC is 18:00 in Tokyo.
    const QString expected = QLocale().toString(QTime(18, 0), QLocale::ShortFormat);
    EXPECT_EQ(texts(player), (QStringList { QStringLiteral("card 0"), expected }));
    // A zone that cannot be found falls back to the machine's local time, so the clock does not
    // disappear.
    deck.timeZone = QStringLiteral("Nowhere/Special");
    player.setDeck(deck);
    const QString local = QLocale().toString(clock.wallNow().toLocalTime().time(), QLocale::ShortFormat);
    EXPECT_EQ(texts(player).last(), local);
}

TEST_F(DeckPlayerDrawingTest, WithoutADrawableDeckTheBoardNameAndAHintShow)
{
    NativeDeck deck = titledDeck(3);
    // Having cards is not enough: without a definition the three cards cannot be drawn, and the
    // board's name takes their place.
    deck.definition.reset();
    deck.board = NativeDeck::Board { QStringLiteral("b"), QStringLiteral("Pantry") };
    deck.dots = false;
    DeckPlayer player(deck, clock);
    EXPECT_EQ(texts(player),
        (QStringList { QStringLiteral("Pantry"), QStringLiteral("No cards yet. Ask your AI to add some.") }));
    // With neither a board nor cards, the title falls back to a fixed name, although there is a
    // definition again.
    deck.board.reset();
    deck.cards->clear();
    deck.definition = test::parsed(R"({"data": {}})");
    player.setDeck(deck);
    EXPECT_EQ(texts(player).first(), QStringLiteral("Vorn"));
}

TEST_F(DeckPlayerDrawingTest, ATapAndTheKeysReachThePlayerThroughItsDrawing)
{
    DeckPlayer player(titledDeck(3), clock);
    const View drawing = player.body();
    layoutView(drawing, QSizeF(1280, 720));
    // The tap pauses and the arrow then steps without ending the pause. Key A comes back
    // unhandled, so whatever holds the drawing can still use it.
    EXPECT_TRUE(clickView(drawing, QPointF(640, 360)));
    EXPECT_TRUE(player.paused());
    EXPECT_TRUE(keyPressView(drawing, QKeyCombination(Qt::Key_Right)));
    EXPECT_EQ(player.index(), 1);
    EXPECT_FALSE(keyPressView(drawing, QKeyCombination(Qt::Key_A)));
}

TEST_F(DeckPlayerDrawingTest, PicturesAreAskedForAtThePixelsTheyCoverOnTheScreen)
{
    TestScreenServer server;
    const struct
    {
        double devicePixelRatio;
        const char *path;
        int pixels;
    } cases[] = { { 1, "/one.png", 240 }, { 2, "/two.png", 480 } };
    // The image pipeline is shared by the whole process. Each ratio has a path of its own, so the
    // second case cannot be met by the picture the first one loaded.
    for (const auto &c : cases) {
        server.setDefaultAnswer("GET", c.path,
            { 200, { { "Content-Type", "image/png" } }, test::encodedPicture(QSize(900, 450), "png") });
        const QUrl url = server.url(QString::fromLatin1(c.path));
        NativeDeck deck = deckOf(1);
        deck.templates
            = *test::parsed(R"({"default": {"type": "Image", "source": "{{photo}}", "x-thumb": true}})")
                   .object();
        (*deck.cards)[0].values.insert_or_assign(QStringLiteral("photo"), JSONValue(url.toString()));
        DeckPlayer player(deck, clock);
        // The spy is in place before the layout, so a load that finishes early is not missed.
        QSignalSpy loaded(&ImagePipeline::shared(), &ImagePipeline::changed);
        Environment screen;
        screen.devicePixelRatio = c.devicePixelRatio;
        const View drawing = player.body();
        layoutView(drawing, QSizeF(1280, 720), screen);
        // 120 points × 2 for the card's scale × the device pixel ratio give 240 and 480 pixels.
        // The source is 900 × 450, so the height is half the width.
        ASSERT_TRUE(loaded.wait(10000)) << c.devicePixelRatio;

        // A thumbnail is 120 points wide, on a card scaled by 2.
        EXPECT_EQ(ImagePipeline::shared().cachedImage(url, c.pixels).size(), QSize(c.pixels, c.pixels / 2))
            << c.devicePixelRatio;
    }
}

// Cards of one colour each, so that what a fade shows is read from one pixel.
class DeckPlayerFadeTest : public DeckPlayerTest
{
protected:
    static NativeDeck colouredDeck(const QStringList &colours)
    {
        // Each colour is also the name of the template that paints it. The cards stay 5 s, longer
        // than the fades, so no further advance falls into a fade.
        NativeDeck deck = deckOf(int(colours.size()), 5);
        deck.dots = false;
        deck.templates.emplace();
        for (int i = 0; i < colours.size(); ++i) {
            const QString tree = QStringLiteral(
                R"({"type": "ZStack", "background": "%1", "children": [{"type": "Spacer"}]})")
                                     .arg(colours[i]);
            deck.templates->insert_or_assign(colours[i], test::parsed(tree.toUtf8().constData()));
            (*deck.cards)[std::size_t(i)].templateName = colours[i];
        }
        return deck;
    }

    // The player's drawing, built and laid out as a screen does once for each change.
    static View laidOut(const DeckPlayer &player)
    {
        const View drawing = player.body();
        layoutView(drawing, QSizeF(640, 360));
        return drawing;
    }

    // Paints a laid-out drawing, as a screen does for each frame, and reads its middle.
    static QColor middle(const View &drawing)
    {
        // Only painting happens here. The drawing is neither built nor laid out again, so a colour
        // that changes between two calls comes from the running fade.
        QImage image(640, 360, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintView(drawing, painter);
        return image.pixelColor(320, 180);
    }

    QColor alone(const QString &colour)
    {
        // The reference colour takes the same way through drawing and painting as the colours it
        // is compared with. The temporary player lives until the end of this expression, so it is
        // still there while its drawing is painted.
        return middle(laidOut(DeckPlayer(colouredDeck({ colour }), clock)));
    }

    static void expectNear(QColor actual, QColor expected, const char *when)
    {
        // A difference of 2 out of 255 leaves room for rounding when layers are blended.
        EXPECT_NEAR(actual.red(), expected.red(), 2) << when;
        EXPECT_NEAR(actual.green(), expected.green(), 2) << when;
        EXPECT_NEAR(actual.blue(), expected.blue(), 2) << when;
    }

    // `incoming` at `share` over `outgoing` at 1 − `share` over the player's background.
    static QColor blend(QColor outgoing, QColor incoming, QColor background, double share)
    {
        // The outgoing card is mixed with the background first and the incoming one laid over the
        // result. At a share of 0.5 the weights are 0.5 for the new card and 0.25 each for the old
        // one and the background: 255 fading to 0 over 15 gives 67.5, rounded to 68.
        const auto mix = [&](int out, int in, int back) {
            return int(std::lround(share * in + (1 - share) * ((1 - share) * out + share * back)));
        };
        return QColor(mix(outgoing.red(), incoming.red(), background.red()),
            mix(outgoing.green(), incoming.green(), background.green()),
            mix(outgoing.blue(), incoming.blue(), background.blue()));
    }
};

TEST_F(DeckPlayerFadeTest, AnotherCardFadesInOverTheShownOneWithoutANewLayout)
{
    const QColor red = alone(QStringLiteral("red"));
    const QColor blue = alone(QStringLiteral("blue"));
    const struct
    {
        const char *change;
        std::chrono::milliseconds wait; // until the card's time is up; none for an arrow key
        std::chrono::milliseconds length;
    } cases[] = { { "timed advance", 5s, 1200ms }, { "arrow key", 0ms, 600ms } };
    for (const auto &c : cases) {
        DeckPlayer player(colouredDeck({ QStringLiteral("red"), QStringLiteral("blue") }), clock);
        middle(laidOut(player)); // the first card on screen
        // Waiting out the 5 s makes the player advance by itself, which fades over 1200 ms; the
        // key does it at once and fades over 600 ms.
        if (c.wait > 0ms)
            clock.advance(c.wait);
        else
            player.handleKey(Qt::Key_Right);
        ASSERT_EQ(player.index(), 1) << c.change;

        // The spies start after the step, so the signal for the step itself is not counted.
        QSignalSpy changed(&player, &DeckPlayer::changed);
        QSignalSpy frames(&player, &DeckPlayer::frameDue);
        const View drawing = laidOut(player);
        expectNear(middle(drawing), red, c.change);
        clock.advance(c.length / 2);
        // Both cards at half opacity.
        expectNear(middle(drawing), blend(red, blue, player.backgroundColor(), 0.5), c.change);
        clock.advance(c.length / 2);
        expectNear(middle(drawing), blue, c.change);
        // The frames only painted the one drawing again; nothing asked for a new one.
        EXPECT_GT(frames.count(), 0) << c.change;
        EXPECT_EQ(changed.count(), 0) << c.change;
        // Only the card's own timer waits now (once the cancelled ones have gone).
        test::pumpEvents();
        // The fade has ended by now, and a sleeper it left behind would make this 2.
        EXPECT_EQ(clock.sleeperCount(), 1) << c.change;
    }
}

TEST_F(DeckPlayerFadeTest, OnlyAStepToAnotherCardIdFades)
{
    NativeDeck sameIds = colouredDeck({ QStringLiteral("red"), QStringLiteral("blue") });
    (*sameIds.cards)[1].id = QStringLiteral("c0");
    // The first card keeps its position but gets another id and colour, so the card on show
    // changes without a step.
    NativeDeck replaced = colouredDeck({ QStringLiteral("blue"), QStringLiteral("red") });
    (*replaced.cards)[0].id = QStringLiteral("new");
    const struct
    {
        const char *change;
        NativeDeck deck;
        std::function<void(DeckPlayer &)> act;
        bool fades;
    } cases[] = {
        { "arrow to another id", colouredDeck({ QStringLiteral("red"), QStringLiteral("blue") }),
            [](DeckPlayer &player) { player.handleKey(Qt::Key_Right); }, true },
        { "arrow to the same id", sameIds, [](DeckPlayer &player) { player.handleKey(Qt::Key_Right); },
            false },
        { "pause", colouredDeck({ QStringLiteral("red"), QStringLiteral("blue") }),
            [](DeckPlayer &player) { player.togglePause(); }, false },
        { "new deck with another card", colouredDeck({ QStringLiteral("red"), QStringLiteral("blue") }),
            [&](DeckPlayer &player) { player.setDeck(replaced); }, false },
    };
    for (const auto &c : cases) {
        DeckPlayer player(c.deck, clock);
        middle(laidOut(player));
        QSignalSpy frames(&player, &DeckPlayer::frameDue);
        c.act(player);
        // Drawn before the clock moves: a change that does not fade must already look as it does
        // 100 ms later.
        const QColor atOnce = middle(laidOut(player));
        clock.advance(100ms);
        EXPECT_EQ(frames.count() > 0, c.fades) << c.change;
        if (!c.fades) {
            EXPECT_EQ(atOnce, middle(laidOut(player))) << c.change;
        }
    }
}

TEST_F(DeckPlayerFadeTest, AChangeDuringAFadeTakesOverFromWhatIsOnScreen)
{
    const QColor green = alone(QStringLiteral("green"));
    const NativeDeck deck
        = colouredDeck({ QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("green") });
    DeckPlayer player(deck, clock);
    middle(laidOut(player));
    player.handleKey(Qt::Key_Right);
    const View toBlue = laidOut(player);
    middle(toBlue);
    // Half of the 600 ms that an arrow key's fade lasts, so the screen shows a blend of red and
    // blue.
    clock.advance(300ms);
    const QColor halfway = middle(toBlue);

    // A second arrow press fades on from the blend, not from either card.
    player.handleKey(Qt::Key_Right);
    // A drawing made while the first fade is still running has to start from that blend, or the
    // screen would jump on the second press.
    const View toGreen = laidOut(player);
    expectNear(middle(toGreen), halfway, "second press");
    clock.advance(600ms);
    expectNear(middle(toGreen), green, "second press ended");

    // A new deck that changes the card during a fade shows the new card at once.
    player.handleKey(Qt::Key_Left);
    middle(laidOut(player));
    clock.advance(300ms);
    // The left key went from green back to blue, card 1. That position now gets the green template
    // under a new id, so the fade towards blue has to be dropped and green shown in full.
    NativeDeck replaced = deck;
    (*replaced.cards)[1] = (*deck.cards)[2];
    (*replaced.cards)[1].id = QStringLiteral("new");
    player.setDeck(replaced);
    expectNear(middle(laidOut(player)), green, "new deck");
    test::pumpEvents();
    EXPECT_EQ(clock.sleeperCount(), 1); // no fade runs, only the card's timer
}

} // namespace
} // namespace vorn
