// Lays out and paints a screen of 200 row cards into a 1920 × 1080 image and reports the time of
// one layout and one paint. A frame at 60 Hz leaves 16.7 ms for both.

#include "PaintTiming.h"
#include "renderer/Renderer.h"

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

constexpr QSizeF screen(1920, 1080);
constexpr int cardCount = 200;
constexpr int columns = 5;

// `edition` changes every text, so that no shaping of an earlier tree can be reused.
View rowCard(int index, int edition)
{
    const View texts
        = VStack({ Text(QStringLiteral("Card title number %1.%2").arg(index).arg(edition))
                         .font(Font::style(TextStyle::Headline))
                         .lineLimit(1),
                     Text(QStringLiteral("A subtitle that says a little more about card %1 and wraps when "
                                         "the column is narrow (%2)")
                              .arg(index)
                              .arg(edition))
                         .font(Font::style(TextStyle::Subheadline))
                         .lineLimit(2),
                     Text(QStringLiteral("Updated %1 minutes ago, edition %2").arg(index % 60).arg(edition))
                         .font(Font::style(TextStyle::Caption))
                         .foregroundStyle(secondaryLabelColor()) })
              .alignment(HorizontalAlignment::Leading)
              .spacing(4);
    const View chip = VornChip { .text = QStringLiteral("Tag %1.%2").arg(index % 7).arg(edition),
        .color = AppearanceColor(QColor(74, 144, 217)),
        .size = VornChip::Size::Small }
                          .body()
                          .fixedSize();
    const View placeholder = RoundedRectangle(8, secondaryLabelColor().opacity(0.15)).frame(56.0, 56.0);
    const View row = HStack({ placeholder, texts, Spacer(), chip }).spacing(12).padding(12);
    return VornCardSurface { 16, std::nullopt }.body(row);
}

View screenOfCards(int edition = 0)
{
    std::vector<View> columnViews;
    for (int column = 0; column < columns; ++column) {
        std::vector<View> cards;
        for (int i = column; i < cardCount; i += columns)
            cards.push_back(rowCard(i, edition));
        columnViews.push_back(VStack(std::move(cards)).spacing(8).fixedSize(false, true));
    }
    return HStack(std::move(columnViews))
        .alignment(VerticalAlignment::Top)
        .spacing(16)
        .padding(24)
        .frame(FlexibleFrame {
            .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading() });
}

void layout(benchmark::State &state)
{
    const View root = screenOfCards();
    for (auto _ : state)
        layoutView(root, screen);
}
BENCHMARK(layout)->Unit(benchmark::kMillisecond);

void paint(benchmark::State &state)
{
    const View root = screenOfCards();
    layoutView(root, screen);
    paintSteadily(state, root, screen);
}
BENCHMARK(paint)->Unit(benchmark::kMillisecond);

// A fresh tree laid out once: what a new drawing costs before its first paint.
void buildAndLayout(benchmark::State &state)
{
    for (auto _ : state) {
        const View root = screenOfCards();
        layoutView(root, screen);
    }
}
BENCHMARK(buildAndLayout)->Unit(benchmark::kMillisecond);

// The same with texts never shaped before (a screen of new content).
void buildAndLayoutNewTexts(benchmark::State &state)
{
    int edition = 0;
    for (auto _ : state) {
        const View root = screenOfCards(++edition);
        layoutView(root, screen);
    }
}
BENCHMARK(buildAndLayoutNewTexts)->Unit(benchmark::kMillisecond);

// The clearing of the image alone, part of the paint figure above.
void clearImage(benchmark::State &state)
{
    QImage image(screen.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        image.fill(Qt::white);
}
BENCHMARK(clearImage)->Unit(benchmark::kMillisecond);

void buildLayoutAndPaint(benchmark::State &state)
{
    drawFromScratch(
        state, [] { return screenOfCards(); }, screen);
}
BENCHMARK(buildLayoutAndPaint)->Unit(benchmark::kMillisecond);

// The same with texts never shaped before: a screen of new content drawn for the first time.
void buildLayoutAndPaintNewTexts(benchmark::State &state)
{
    int edition = 0;
    drawFromScratch(
        state, [&edition] { return screenOfCards(++edition); }, screen);
}
BENCHMARK(buildLayoutAndPaintNewTexts)->Unit(benchmark::kMillisecond);

} // namespace
