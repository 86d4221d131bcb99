/*
 * Plays the cards of a deck by combining a stored index, a pause flag and a fade with two
 * coroutines that wait on the clock. Changes of deck, position or pause end in stateChanged(),
 * which settles the shown card and its fade, restarts the card timer if its key differs, and only
 * then asks for a redraw. A redraw goes from body() through stage() to card(), each time with a
 * fresh render context. The card is painted into m_shownPicture, which pictureOnScreen() reads
 * when the next change needs something to fade from.
 */
#include "board/deck/DeckPlayer.h"

#include "board/animation/CrossFade.h"
#include "board/deck/DeckOverlays.h"
#include "board/deck/StagedTree.h"
#include "board/image/RemoteImageStates.h"
#include "renderer/view/ViewBuilders.h"

#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace vorn {

// The first card appears without a fade, since no transition is passed. The shown card is settled
// before its timer starts.
DeckPlayer::DeckPlayer(NativeDeck deck, Clock &clock, std::optional<Moment> moment, QObject *parent)
    : QObject(parent)
    , m_deck(std::move(deck))
    , m_clock(clock)
    , m_moment(std::move(moment))
    , m_fade(std::make_shared<Animation>(clock))
{
    // Once the fade has stopped, the old picture is dropped, so card() and pictureOnScreen() use
    // the shown card alone from then on.
    connect(m_fade.get(), &Animation::frame, this, [this] {
        if (!m_fade->running())
            m_fadeFrom.reset();
        Q_EMIT frameDue();
    });
    updateShownCard(std::nullopt);
    updateCardTask();
    updateClockTask();
}

// The coroutines hold a pointer to this player, and the cancelled tokens are what keep them from
// using it when they wake later.
DeckPlayer::~DeckPlayer()
{
    if (m_cardTask)
        m_cardTask->cancel();
    if (m_clockTask)
        m_clockTask->cancel();
}

// The clock task is updated here because stateChanged() does not touch it. Without a transition, a
// card that the new deck brings on show appears at once.
void DeckPlayer::setDeck(NativeDeck deck)
{
    m_deck = std::move(deck);
    updateClockTask();
    stateChanged();
}

QSizeF DeckPlayer::canvasSize() const
{
    // NaN fails the first test and infinity the second. One bad side discards both, so the default
    // proportions stay intact.
    const auto drawable = [](double side) { return side > 0 && std::isfinite(side); };
    if (m_deck.canvas && drawable(m_deck.canvas->width) && drawable(m_deck.canvas->height))
        return { m_deck.canvas->width, m_deck.canvas->height };
    return { defaultCanvasWidth, defaultCanvasHeight };
}

double DeckPlayer::scale(QSizeF available) const
{
    const QSizeF canvas = canvasSize();
    // The smaller ratio lets the whole canvas fit: 1280 by 1080 over a 640 by 360 canvas gives
    // min(2, 3) = 2. An empty area gives 0.
    const double s = std::min(available.width() / canvas.width(), available.height() / canvas.height());
    return s > 0 && std::isfinite(s) ? s : 0;
}

bool DeckPlayer::lightLook() const
{
    return m_deck.mode == QLatin1String("light");
}

QColor DeckPlayer::backgroundColor() const
{
    const float level = lightLook() ? 0.97f : 0.06f;
    return QColor::fromRgbF(level, level, level);
}

View DeckPlayer::body() const
{
    // The view's closures can outlive the player, and a QPointer turns null with it. The const is
    // cast away because the tap and key handlers change the player.
    QPointer<DeckPlayer> self(const_cast<DeckPlayer *>(this));
    // Built when laid out, from the state then; nothing once the player is gone.
    const View stage = GeometryReader([self](QSizeF size) { return self ? self->stage(size) : View(); });
    return stage.appearance(lightLook() ? Appearance::Light : Appearance::Dark)
        .foregroundStyle(AppearanceColor(lightLook() ? Qt::black : Qt::white))
        .background(Rectangle(AppearanceColor(backgroundColor())))
        .onTap([self] {
            if (self)
                self->togglePause();
        })
        .onKeyPress([self](QKeyCombination key) { return self && self->handleKey(key.key()); });
}

View DeckPlayer::stage(QSizeF size) const
{
    const double s = scale(size);
    // One context serves the whole drawing, so the index and the row it picks come from the same
    // rows.
    const std::optional<DeckRenderContext> rendered = context();
    const int shown = rendered ? currentIndex(*rendered->rows) : 0;
    // Layers go from back to front: the card or the empty state, then the position, then the
    // clock.
    std::vector<View> layers;
    if (rendered && !rendered->rows->empty()) {
        layers.push_back(card(*rendered, shown, canvasSize(), s));
    } else {
        layers.push_back(
            DeckOverlays::emptyState(m_deck.board ? m_deck.board->name : QStringLiteral("Vorn"), size));
    }
    if (showsPosition())
        layers.push_back(DeckOverlays::position(cardCount(), shown, s, m_paused, dotShare(shown)));
    if (m_deck.clock.value_or(false))
        layers.push_back(DeckOverlays::clock(clockText(), s));
    return ZStack(std::move(layers)).frame(size.width(), size.height());
}

View DeckPlayer::card(const DeckRenderContext &rendered, int position, QSizeF canvas, double scale) const
{
    // The rows are the cards, so a shown position is always a card's.
    const NativeDeck::Card &shown = (*m_deck.cards)[std::size_t(position)];
    JSONValue tree;
    // The card's own template comes first, then the one called "default"; with neither, the tree
    // stays an empty value.
    if (m_deck.templates) {
        auto named = m_deck.templates->find(shown.templateName);
        if (named == m_deck.templates->end())
            named = m_deck.templates->find(QStringLiteral("default"));
        if (named != m_deck.templates->end())
            tree = named->second;
    }
    const Appearance scheme = lightLook() ? Appearance::Light : Appearance::Dark;
    // The canvas is passed unscaled with the scale beside it, as StagedTree lays out at the
    // stage's size and scales afterwards.
    const StagedTree staged { .root = { tree, rendered.rowAt(std::size_t(position)), rendered.ctx, scheme },
        .stage = canvas,
        .scale = scale,
        .background = backgroundColor(),
        .pictures = m_pictures,
        .picture = m_shownPicture };
    const View flat = staged.body();
    // A fade that moves only the dots has no old picture, and the card is then drawn without a
    // blend.
    if (!m_fadeFrom)
        return flat;
    return crossFade(LayerPicture(m_fadeFrom), flat, m_fade);
}

QString DeckPlayer::clockText() const
{
    // An identifier the system does not know leaves the system's zone in place, since a QTimeZone
    // made from it would be invalid.
    QTimeZone zone = QTimeZone::systemTimeZone();
    if (m_deck.timeZone && QTimeZone::isTimeZoneIdAvailable(m_deck.timeZone->toUtf8()))
        zone = QTimeZone(m_deck.timeZone->toUtf8());
    return QLocale().toString(m_clock.wallNow().toTimeZone(zone).time(), QLocale::ShortFormat);
}

std::optional<DeckRenderContext> DeckPlayer::context() const
{
    return renderContext(m_deck, m_clock.wallNow());
}

int DeckPlayer::cardCount() const
{
    return m_deck.cards ? int(m_deck.cards->size()) : 0;
}

bool DeckPlayer::showsPosition() const
{
    return cardCount() >= 2 && m_deck.dots.value_or(true);
}

DeckOverlays::DotShare DeckPlayer::dotShare(int shown) const
{
    // The closure copies the starting shares and holds the fade weakly, so it needs no player when
    // it is called; with the fade gone it gives the final look. Going from card 0 to card 1 at
    // progress 0.25, dot 0 has 0.75 and dot 1 has 0.25.
    return [from = m_dotsFrom, shown, fade = std::weak_ptr<const Animation>(m_fade)](int position) {
        const double target = position == shown ? 1 : 0;
        // Without a starting share, as when nothing is animated or the deck has grown since, the
        // dot takes its final look at once.
        if (position < 0 || std::size_t(position) >= from.size())
            return target;
        const std::shared_ptr<const Animation> running = fade.lock();
        const double progress = running ? running->value() : 1;
        return from[std::size_t(position)] + (target - from[std::size_t(position)]) * progress;
    };
}

int DeckPlayer::currentIndex(const std::vector<DefRow> &rows) const
{
    // A moment that is over, or whose card is not among the rows, falls through to the stored
    // index. That index is not changed here: 5 with three rows shows position 2 and stays 5.
    if (m_moment && m_moment->until > m_clock.wallNow()) {
        auto pinned = std::find_if(
            rows.begin(), rows.end(), [this](const DefRow &row) { return row.id == m_moment->id; });
        if (pinned != rows.end())
            return int(pinned - rows.begin());
    }
    return rows.empty() ? 0 : m_index % int(rows.size());
}

std::optional<QString> DeckPlayer::shownCardId() const
{
    const std::optional<DeckRenderContext> rendered = context();
    if (!rendered || rendered->rows->empty())
        return std::nullopt;
    return (*rendered->rows)[std::size_t(currentIndex(*rendered->rows))].id;
}

std::optional<QString> DeckPlayer::taskKey() const
{
    const std::optional<QString> shown = shownCardId();
    if (!shown)
        return std::nullopt;
    return *shown + QLatin1Char('|') + m_deck.version.value_or(QString()) + QLatin1Char('|')
        + (m_paused ? QStringLiteral("true") : QStringLiteral("false"));
}

void DeckPlayer::togglePause()
{
    if (cardCount() < 2)
        return;
    m_paused = !m_paused;
    stateChanged();
}

bool DeckPlayer::takesKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Left || key == Qt::Key_Right;
}

bool DeckPlayer::handleKey(int key)
{
    // A key the player knows counts as taken even when a single card leaves it nothing to do.
    if (!takesKey(key))
        return false;
    if (key == Qt::Key_Space || key == Qt::Key_Return)
        togglePause();
    else if (cardCount() >= 2)
        step(key == Qt::Key_Left ? -1 : 1);
    return true;
}

void DeckPlayer::step(int delta)
{
    const int count = cardCount();
    if (count < 1)
        return;
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second one: from index 0 of 4 cards, a step of -1 gives (-1 + 4) % 4 = 3.
    m_index = ((m_index + delta) % count + count) % count;
    stateChanged(Animation::easeInOut(stepFade));
}

void DeckPlayer::advance(int from, int rowCount)
{
    if (rowCount < 1)
        return;
    // This counts from the position the timer ran for, not from m_index. A single card comes back
    // to 0 with an unchanged key, so no new timer starts.
    m_index = (from + 1) % rowCount;
    stateChanged(Animation::easeInOut(advanceFade));
}

std::chrono::nanoseconds DeckPlayer::displayTime(double seconds)
{
    // Clamped while still a double: converting 1e300 seconds to a duration is undefined.
    const double shortest = double(shortestCard.count());
    // NaN is handled apart because std::clamp would return it unchanged. 2 becomes 5 seconds, 30
    // stays, and infinity becomes a year, which still fits in nanoseconds.
    const double bounded = std::isnan(seconds) ? shortest : std::clamp(seconds, shortest, longestCardSeconds);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(bounded));
}

// The signal comes last: listeners build from the picture and fade settled above, and a redraw may
// end the player.
void DeckPlayer::stateChanged(std::optional<Animation::Curve> transition)
{
    updateShownCard(std::move(transition));
    updateCardTask();
    Q_EMIT changed();
}

void DeckPlayer::updateShownCard(std::optional<Animation::Curve> transition)
{
    const std::optional<DeckRenderContext> rendered = context();
    const bool anyCard = rendered && !rendered->rows->empty();
    const int position = rendered ? currentIndex(*rendered->rows) : 0;
    std::optional<QString> id
        = anyCard ? std::optional((*rendered->rows)[std::size_t(position)].id) : std::nullopt;
    // m_pictures is null only on the constructor's call, which must create the picture and states
    // even for a deck without cards, where both ids are empty.
    const bool newCard = !m_pictures || id != m_shownId;
    // The position is compared apart from the id, since a new deck can move the same card and two
    // cards can share an id.
    const bool dotsMove = position != m_dotsAt;
    if (!newCard && !dotsMove)
        return;

    // The whole change of position is animated: the dots of both positions move on the card's
    // fade, from what they show now (a change during a fade starts from its middle).
    std::vector<double> dotsOnScreen;
    if (transition && dotsMove && showsPosition() && cardCount() <= mostDots) {
        // The shares are read for the old position, before m_dotsAt and m_dotsFrom change. Halfway
        // from card 0 to card 1 of three they are 0.5, 0.5 and 0, and a step to card 2 starts
        // there.
        const DeckOverlays::DotShare share = dotShare(m_dotsAt);
        for (int dot = 0; dot < cardCount(); ++dot)
            dotsOnScreen.push_back(share(dot));
    }
    m_dotsAt = position;

    // A change during a fade starts from the blend on screen, not from either card; so does the
    // card's fade when only the dots move on (two cards of one id).
    std::shared_ptr<const Layer> cardOnScreen;
    if (newCard) {
        // This has to be taken before m_shownPicture is replaced, as it reads the old card's
        // picture.
        cardOnScreen = pictureOnScreen();
        m_shownId = std::move(id);
        m_shownPicture = std::make_shared<Layer>();
        // A view may still keep the old states alive; once disconnected, they no longer ask for
        // repaints on behalf of a card that has left.
        if (m_pictures)
            m_pictures->disconnect(this);
        m_pictures = std::make_shared<RemoteImageStates>(m_clock);
        connect(m_pictures.get(), &RemoteImageStates::frame, this, &DeckPlayer::frameDue);
    } else if (!dotsOnScreen.empty() && m_fadeFrom && m_fade->running()) {
        // Card and dots share one animation, so restarting it for the dots would throw the card
        // back to the start of its blend.
        cardOnScreen = pictureOnScreen();
    }
    // The empty state is not faded in, so the last card's picture is dropped.
    if (!m_shownId)
        cardOnScreen.reset();

    // If the old card was never painted there is no picture, yet the fade can still run for the
    // dots with m_fadeFrom null.
    if (transition && (cardOnScreen || !dotsOnScreen.empty())) {
        m_fadeFrom = std::move(cardOnScreen);
        m_dotsFrom = std::move(dotsOnScreen);
        m_fade->start(std::move(*transition));
    } else if (newCard) {
        // A card that comes without a transition ends any running fade, or it would be blended
        // with a picture from before.
        m_fade->finish();
        m_fadeFrom.reset();
        m_dotsFrom.clear();
    } else {
        // Only the dots moved, without an animation (a new deck): they show the position at once.
        m_dotsFrom.clear();
    }
}

std::shared_ptr<const Layer> DeckPlayer::pictureOnScreen() const
{
    const bool fading = m_fadeFrom && m_fade->running();
    // A card not painted yet adds nothing to the screen: during a fade the old picture stands for
    // it, otherwise there is none.
    if (!m_shownPicture || m_shownPicture->image.isNull())
        return fading ? m_fadeFrom : nullptr;
    if (fading)
        return std::make_shared<const Layer>(blendLayers(*m_fadeFrom, *m_shownPicture, m_fade->value()));
    // The result is a copy, because the shown layer itself can be painted again while a fade uses
    // this one.
    return std::make_shared<const Layer>(*m_shownPicture);
}

void DeckPlayer::updateCardTask()
{
    std::optional<QString> key = taskKey();
    // An equal key leaves the running timer alone, so a poll that brings the same card and version
    // does not prolong the card.
    if (key == m_taskKey)
        return;
    m_taskKey = std::move(key);
    if (m_cardTask)
        m_cardTask->cancel();
    m_cardTask.reset();
    if (!m_taskKey)
        return;
    m_cardTask = std::make_unique<CancellationSource>();
    // A key exists only when a context had rows, which is why the context is used without a test.
    // The rows are held by a copy that outlasts the temporary context.
    const SharedRows rows = context()->rows;
    const int position = currentIndex(*rows);
    const double seconds = (*m_deck.cards)[std::size_t(position)].seconds;
    // The returned task is dropped: a QCoro coroutine starts at once and goes on without it, so
    // the token is the means to end it.
    runCard(m_paused, position, int(rows->size()), displayTime(seconds), m_cardTask->token());
}

QCoro::Task<void> DeckPlayer::runCard(
    bool paused, int position, int rowCount, std::chrono::nanoseconds time, CancellationToken cancel)
{
    // A cancelled task may still be woken once (its cancellation arrives through the event loop),
    // possibly after the player is gone: it touches nothing then.
    if (paused) {
        const bool ended = co_await m_clock.sleep(pauseEnd, cancel);
        if (!ended || cancel.isCancelled())
            co_return;
        // This does not go through togglePause(), which would do nothing if the deck had shrunk
        // below two cards.
        m_paused = false;
        // The key now ends in "false", so this task is replaced by a new one that gives the card
        // its full display time.
        stateChanged();
        co_return;
    }
    const bool elapsed = co_await m_clock.sleep(time, cancel);
    if (!elapsed || cancel.isCancelled())
        co_return;
    advance(position, rowCount);
}

void DeckPlayer::updateClockTask()
{
    const bool wanted = m_deck.clock.value_or(false);
    // A clock that stays wanted keeps its running task, so polls do not restart its period.
    if (wanted == bool(m_clockTask))
        return;
    if (m_clockTask)
        m_clockTask->cancel();
    m_clockTask.reset();
    if (!wanted)
        return;
    m_clockTask = std::make_unique<CancellationSource>();
    runClock(m_clockTask->token());
}

QCoro::Task<void> DeckPlayer::runClock(CancellationToken cancel)
{
    // The clock is taken by reference up front, because after the signal below the player may be
    // gone and m_clock with it. The next sleep then sees the cancelled token and the loop ends.
    Clock &clock = m_clock;
    // A redraw may end the player, which cancels the token first.
    for (;;) {
        const bool elapsed = co_await clock.sleep(clockPeriod, cancel);
        if (!elapsed || cancel.isCancelled())
            co_return;
        // The time is read anew when the view is built, so a new minute shows within about one
        // period.
        Q_EMIT changed();
    }
}

} // namespace vorn
