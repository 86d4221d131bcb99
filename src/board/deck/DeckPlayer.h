#pragma once

#include "board/animation/Animation.h"
#include "board/context/RenderContext.h"
#include "board/deck/DeckOverlays.h"
#include "engine/DefRow.h"
#include "protocol/CancellationToken.h"
#include "protocol/Clock.h"
#include "protocol/NativeDeck.h"
#include "renderer/paint/Layer.h"
#include "renderer/view/View.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace vorn {

class RemoteImageStates;

// The native card player: shows a native deck's cards one at a time, each for its display time,
// on a canvas of the deck's size scaled to the space given. A tap, Space or Return pauses and
// resumes; the arrow keys step; dots and a clock can lie over the card. The player lives as long
// as it is on screen: a new deck of each poll goes to the same player, which keeps its position
// and pause. It says changed() whenever it should be built and drawn again, and frameDue() when
// only a fade has moved. Main thread.
class DeckPlayer : public QObject
{
    Q_OBJECT

public:
    // A card shown instead of the timed one until a time.
    struct Moment
    {
        QString id;
        QDateTime until;
    };

    static constexpr std::chrono::seconds shortestCard { 5 };
    // Display times are bounded before they become durations.
    static constexpr double longestCardSeconds = 365.0 * 24 * 60 * 60;
    static constexpr std::chrono::seconds pauseEnd { 600 };
    static constexpr std::chrono::seconds clockPeriod { 15 };
    // Another card replaces the shown one through a cross-fade this long after its time is up,
    // and after an arrow key.
    static constexpr std::chrono::milliseconds advanceFade { 1200 };
    static constexpr std::chrono::milliseconds stepFade { 600 };
    // Above this many cards the position is written as "n / m" instead of dots.
    static constexpr int mostDots = 12;
    // The design size of a card when the deck names none (or one that cannot be drawn).
    static constexpr double defaultCanvasWidth = 640;
    static constexpr double defaultCanvasHeight = 360;

    DeckPlayer(NativeDeck deck, Clock &clock, std::optional<Moment> moment = std::nullopt,
        QObject *parent = nullptr);
    ~DeckPlayer() override;

    const NativeDeck &deck() const { return m_deck; }
    // A new deck keeps the position, the pause and, when the shown card and the version are the
    // same, the running card time.
    void setDeck(NativeDeck deck);

    int index() const { return m_index; }
    bool paused() const { return m_paused; }

    // The position shown for `rows`: the moment's card while the moment lasts, else the stored
    // index modulo the number of rows (0 without rows).
    int currentIndex(const std::vector<DefRow> &rows) const;
    // The shown card's id, the deck's version and the pause, joined with "|"; none while no card
    // is shown. The card task runs for one key.
    std::optional<QString> taskKey() const;

    void togglePause();
    // A key pressed (a Qt::Key, not a repeat); false when the player does not take it.
    bool handleKey(int key);
    // Space, Return and the left and right arrows: the keys the player takes.
    static bool takesKey(int key);
    void step(int delta);
    void advance(int from, int rowCount);

    // The display time of a card: its seconds, at least 5 and at most a year.
    static std::chrono::nanoseconds displayTime(double seconds);

    // The card size, in points, and its scale in `available`.
    QSizeF canvasSize() const;
    double scale(QSizeF available) const;
    bool lightLook() const;
    QColor backgroundColor() const;

    // Fills the space it is given; taps and keys reach the player while it lives.
    View body() const;

Q_SIGNALS:
    void changed();
    // A fade has moved (a card replacing another, a picture arriving): paint the drawing again;
    // nothing in it is to be built or laid out anew.
    void frameDue();

private:
    View stage(QSizeF size) const;
    QString clockText() const;
    // A fresh render context of the deck for one drawing; its rows are the cards, in order.
    std::optional<DeckRenderContext> context() const;
    View card(const DeckRenderContext &rendered, int position, QSizeF canvas, double scale) const;
    int cardCount() const;
    // The position overlay shows: at least 2 cards and dots not turned off.
    bool showsPosition() const;
    // Each dot's share of the shown look while the dots move to `shown` on the fade.
    DeckOverlays::DotShare dotShare(int shown) const;
    // The id of the card shown; none while no card is.
    std::optional<QString> shownCardId() const;
    // Another card id on show gets a fresh picture and picture states; through a cross-fade
    // from what is on screen when `transition` is given. Another position moves the dots, on the
    // same fade.
    void updateShownCard(std::optional<Animation::Curve> transition);
    std::shared_ptr<const Layer> pictureOnScreen() const;
    void stateChanged(std::optional<Animation::Curve> transition = std::nullopt);
    void updateCardTask();
    void updateClockTask();
    QCoro::Task<void> runCard(
        bool paused, int position, int rowCount, std::chrono::nanoseconds time, CancellationToken cancel);
    QCoro::Task<void> runClock(CancellationToken cancel);

    NativeDeck m_deck;
    Clock &m_clock;
    std::optional<Moment> m_moment;
    int m_index = 0;
    bool m_paused = false;
    std::optional<QString> m_taskKey;
    std::unique_ptr<CancellationSource> m_cardTask;
    std::unique_ptr<CancellationSource> m_clockTask;
    std::optional<QString> m_shownId;
    // The shown card as last painted, and what its pictures keep from one drawing to the next.
    std::shared_ptr<Layer> m_shownPicture;
    std::shared_ptr<RemoteImageStates> m_pictures;
    // The cross-fade to the shown card, and what was on screen when it began.
    std::shared_ptr<Animation> m_fade;
    std::shared_ptr<const Layer> m_fadeFrom;
    // The position the dots show, and each dot's share of the shown look when the fade began
    // (empty: the dots show their position at once).
    int m_dotsAt = 0;
    std::vector<double> m_dotsFrom;
};

} // namespace vorn
