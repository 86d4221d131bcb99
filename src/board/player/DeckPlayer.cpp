/*
 * Shows the cards of a deck one after another, holding each for its display time and wrapping to
 * the first after the last. Changes of position, deck or pause go through stateChanged(), which
 * restarts the timed card task when the task key differs and then emits changed(). A separate
 * clock task emits changed() once per period while the deck asks for a clock. Both tasks are
 * coroutines that may wake after being cancelled, so they check their token before touching the
 * player.
 */
#include "board/player/DeckPlayer.h"

#include "definitions/BoardDefinition.h"

#include <algorithm>
#include <cmath>

namespace vorn {

DeckPlayer::DeckPlayer(NativeDeck deck, Clock &clock, std::optional<Moment> moment, QObject *parent)
    : QObject(parent)
    , m_deck(std::move(deck))
    , m_clock(clock)
    , m_moment(std::move(moment))
{
    updateCardTask();
    updateClockTask();
}

DeckPlayer::~DeckPlayer()
{
    if (m_cardTask)
        m_cardTask->cancel();
    if (m_clockTask)
        m_clockTask->cancel();
}

void DeckPlayer::setDeck(NativeDeck deck)
{
    m_deck = std::move(deck);
    updateClockTask();
    stateChanged();
}

std::optional<std::vector<DefRow>> DeckPlayer::cardRows() const
{
    if (!m_deck.definition || !m_deck.cards || !BoardDefinition::fromJSON(*m_deck.definition))
        return std::nullopt;
    std::vector<DefRow> rows;
    for (const NativeDeck::Card &card : *m_deck.cards) {
        DefRow row;
        row.id = card.id;
        row.source = DefRow::Source::notes;
        row.values = card.values;
        // The size before the push is the row's position, so rows and m_deck.cards share indexes;
        // updateCardTask() relies on that.
        row.index = qint64(rows.size());
        rows.push_back(std::move(row));
    }
    return rows;
}

int DeckPlayer::cardCount() const
{
    return m_deck.cards ? int(m_deck.cards->size()) : 0;
}

int DeckPlayer::currentIndex(const std::vector<DefRow> &rows) const
{
    if (m_moment && m_moment->until > m_clock.wallNow()) {
        auto pinned = std::find_if(
            rows.begin(), rows.end(), [this](const DefRow &row) { return row.id == m_moment->id; });
        if (pinned != rows.end())
            return int(pinned - rows.begin());
    }
    // m_index survives a deck change and may exceed the new size: index 5 with 3 cards shows card
    // 2. The 0 for no rows is not a valid index, so callers rule out an empty list first.
    return rows.empty() ? 0 : m_index % int(rows.size());
}

// Identifies what the running card task was started for, such as "a|7|false" for card "a", version
// "7", not paused. While the key stays equal, a redraw or a new deck leaves the current timer
// running.
std::optional<QString> DeckPlayer::taskKey() const
{
    const std::optional<std::vector<DefRow>> rows = cardRows();
    if (!rows || rows->empty())
        return std::nullopt;
    const DefRow &shown = (*rows)[std::size_t(currentIndex(*rows))];
    return shown.id + QLatin1Char('|') + m_deck.version.value_or(QString()) + QLatin1Char('|')
        + (m_paused ? QStringLiteral("true") : QStringLiteral("false"));
}

void DeckPlayer::togglePause()
{
    if (cardCount() < 2)
        return;
    m_paused = !m_paused;
    stateChanged();
}

bool DeckPlayer::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
        togglePause();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (cardCount() >= 2)
            step(key == Qt::Key_Left ? -1 : 1);
        // The key counts as handled even when there are too few cards to move.
        return true;
    default:
        return false;
    }
}

void DeckPlayer::step(int delta)
{
    const int count = cardCount();
    if (count < 1)
        return;
    // The remainder of a negative number is negative in C++, so the count is added back: from 0 by
    // -1 with 4 cards gives -1, then 3.
    m_index = ((m_index + delta) % count + count) % count;
    stateChanged();
}

void DeckPlayer::advance(int from, int rowCount)
{
    if (rowCount < 1)
        return;
    m_index = (from + 1) % rowCount;
    stateChanged();
}

std::chrono::nanoseconds DeckPlayer::displayTime(double seconds)
{
    // Clamped while still a double: converting 1e300 seconds to a duration is undefined.
    const double shortest = double(shortestCard.count());
    // NaN is caught first because std::clamp would pass it through.
    const double bounded = std::isnan(seconds) ? shortest : std::clamp(seconds, shortest, longestCardSeconds);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(bounded));
}

void DeckPlayer::stateChanged()
{
    updateCardTask();
    Q_EMIT changed();
}

void DeckPlayer::updateCardTask()
{
    std::optional<QString> key = taskKey();
    if (key == m_taskKey)
        return;
    m_taskKey = std::move(key);
    if (m_cardTask)
        m_cardTask->cancel();
    m_cardTask.reset();
    if (!m_taskKey)
        return;
    m_cardTask = std::make_unique<CancellationSource>();
    // A key exists only when there is at least one row, so neither the dereference nor the index
    // below can fail.
    const std::vector<DefRow> rows = *cardRows();
    const int position = currentIndex(rows);
    const double seconds = (*m_deck.cards)[std::size_t(position)].seconds;
    runCard(m_paused, position, int(rows.size()), displayTime(seconds), m_cardTask->token());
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
        // The changed pause flag gives a new key, so stateChanged() cancels this task and starts
        // another that grants the card its full display time again.
        m_paused = false;
        stateChanged();
        co_return;
    }
    const bool elapsed = co_await m_clock.sleep(time, cancel);
    if (!elapsed || cancel.isCancelled())
        co_return;
    // Continues from the card this task showed, which may be a pinned one rather than the one at
    // m_index.
    advance(position, rowCount);
}

void DeckPlayer::updateClockTask()
{
    const bool wanted = m_deck.clock.value_or(false);
    // An unchanged setting keeps the running task, so a new deck does not restart the period.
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
    // Held locally so that the next sleep does not read a member of a player that the redraw has
    // ended.
    Clock &clock = m_clock;
    // A redraw may end the player, which cancels the token first.
    for (;;) {
        const bool elapsed = co_await clock.sleep(clockPeriod, cancel);
        if (!elapsed || cancel.isCancelled())
            co_return;
        Q_EMIT changed();
    }
}

} // namespace vorn
