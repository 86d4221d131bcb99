// Times one frame of a card cross-fade on a 1920 × 1080 screen: by then both cards are flattened
// pictures, so the frame blends the two and paints the overlays, and builds or lays out nothing.
// The target is 4 ms a frame; measured 2.5 ms (Release, offscreen, clearing the frame included).

#include "FakeClock.h"
#include "PaintTiming.h"
#include "board/Board.h"

#include <benchmark/benchmark.h>

using namespace vorn;
using namespace std::chrono_literals;

namespace {

constexpr QSizeF screen(1920, 1080);

JSONValue json(const char *text)
{
    return JSONValue::parse(QByteArrayView(text)).value();
}

// Two cards of a full-screen canvas, each a title over a grid of tiles.
NativeDeck twoCards()
{
    NativeDeck deck;
    deck.state = QStringLiteral("assigned");
    deck.form = QStringLiteral("native");
    deck.version = QStringLiteral("1");
    deck.canvas = NativeDeck::Canvas { screen.width(), screen.height() };
    deck.definition = json(R"({"data": {"type": "object"}})");
    deck.templates = *json(R"({"default": {"type": "VStack", "alignment": "leading", "spacing": 24,
        "children": [{"type": "Text", "text": "{{title}}", "font": "largeTitle"},
                     {"type": "Grid", "columns": 4, "children": [
          {"type": "Text", "text": "Goal", "background": "card", "padding": 16},
          {"type": "Text", "text": "Average", "background": "card", "padding": 16},
          {"type": "Text", "text": "Best", "background": "card", "padding": 16},
          {"type": "Text", "text": "Worst", "background": "card", "padding": 16}]}]}})")
                          .object();
    deck.dots = true;
    deck.clock = true;
    deck.cards.emplace();
    for (const char *title : { "Monday", "Tuesday" }) {
        NativeDeck::Card card { QString::fromLatin1(title), 10, QStringLiteral("default"), {} };
        card.values.insert_or_assign(QStringLiteral("title"), JSONValue(QString::fromLatin1(title)));
        deck.cards->push_back(std::move(card));
    }
    return deck;
}

void BM_CardFadeFrame(benchmark::State &state)
{
    FakeClock clock;
    DeckPlayer player(twoCards(), clock);
    {
        // The first card on screen, which the fade starts from.
        const View first = player.body();
        layoutView(first, screen);
        QImage image(screen.toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        paintView(first, painter);
    }
    player.handleKey(Qt::Key_Right);
    const View fading = player.body();
    layoutView(fading, screen);
    clock.advance(300ms); // half way: both cards show
    paintSteadily(state, fading, screen);
}
BENCHMARK(BM_CardFadeFrame)->Unit(benchmark::kMillisecond);

} // namespace
