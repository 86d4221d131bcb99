// The memory of shaped texts kept for later screens.
//
// longTexts and shortTexts: the memory of a process that draws text after text, each never seen
// before: long texts of 16,800 characters (a transcript or a log that grows), each laid out and
// painted in a card 360 wide ("card"), or there and then squeezed in a row to 17 and to no width
// ("cardThen17Then0"), and short ones as a live screen's labels are. Reports the resident set size
// (MB) after each number of texts and at its peak, and what malloc's bytes in use grew by
// (held_MB) beside what the kept texts weigh (kept_MB); the time is of no interest. The shaped
// texts kept for later screens must stay within their budget: 2,000 long texts under 300 MB, and
// as much after 200,000 short texts as after 20,000. Run one benchmark at a time
// (--benchmark_filter), since memory that one gives back to the allocator stays in the process for
// the next.
//
// heldPerEstimate/<kind>/<use>: what one text of 16,800 characters of each kind holds (malloc's
// bytes in use after less before), beside what it weighs in the budget, once a text node has asked
// it what a card, a row or a narrow column asks: "card" its lines at the card's width, "row" its
// lines counted at no width and on lines as long as any (what a stack asks of each child) and then
// at the card's width, "17" and "0" the same at those widths, "all" at no width, 17 and the
// card's. Every use draws the lines it breaks.
//
// Measured in Release with DejaVu alone (Korean, Chinese, Thai, Khmer and Myanmar fell back to a
// font without their glyphs), with a budget of 64 MiB: 2,050 long texts peak at 85 MB in a card and
// 91 MB at every width, 200,000 labels at 87 MB, malloc's bytes in use having grown by 61, 67 and
// 64 MiB (55, 60 and 54 MB, and 31, 34 and 31 MiB, with 32 MiB). Every kind holds 0.87 to 1.27
// times its weight in every use (bold letters among spaces the most at a card's width, words of
// both directions in turn in a row). While a text kept the weight it had when first shaped, the
// long texts peaked at 108 MB at every width, and a text held up to 2.8 times that weight in a row,
// 3.4 at 17 or at no width, and 3.8 at all three (digits, Korean and Chinese: 166 bytes a
// character).

#include "LongTexts.h"
#include "ProcessMemory.h"
#include "renderer/Renderer.h"
#include "renderer/text/TextMetrics.h"
#include "renderer/text/TextMetricsCache.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <limits>
#include <vector>

using namespace vorn;
using namespace vorn::bench;

namespace {

constexpr QSizeF card(360, 640);
constexpr double cardPadding = 16;
constexpr double cardText = card.width() - 2 * cardPadding;
constexpr int longLength = 16800;

// `text` in a card, filling its width.
View inCard(View text)
{
    return VStack({ std::move(text) })
        .alignment(HorizontalAlignment::Leading)
        .padding(cardPadding)
        .frame(FlexibleFrame {
            .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading() });
}

// `text` in a card's row beside a bar that leaves it `width`.
View squeezedTo(View text, double width)
{
    return inCard(
        HStack({ std::move(text), Rectangle(AppearanceColor(Qt::gray)).frame(cardText - width, 8.0) })
            .spacing(0));
}

// Draws `count` texts made by `make`, each at the card's width and then squeezed to each of
// `narrowWidths`, and reports the resident set after each number in `marks`.
template <typename Make>
void drawTexts(benchmark::State &state, int count, std::initializer_list<int> marks,
    std::initializer_list<double> narrowWidths, Make make)
{
    QImage image(card.toSize(), QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&](const View &root) {
        layoutView(root, card);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintView(root, painter, 1);
    };
    std::size_t heapAtStart = 0;
    for (auto _ : state) {
        state.counters["MB_at_0"] = residentMegabytes();
        heapAtStart = heapBytes();
        auto mark = marks.begin();
        for (int edition = 1; edition <= count; ++edition) {
            const QString text = make(edition);
            draw(inCard(Text(text)));
            for (const double width : narrowWidths)
                draw(squeezedTo(Text(text), width));
            if (mark != marks.end() && edition == *mark) {
                state.counters["MB_at_" + std::to_string(edition)] = residentMegabytes();
                ++mark;
            }
        }
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
    state.counters["kept_MB"] = double(TextMetricsCache::process().bytes()) / (1 << 20);
    // What the full budget really holds: malloc's bytes in use, less those at the start.
    state.counters["held_MB"] = double(heapBytes() - heapAtStart) / (1 << 20);
    state.counters["kept_texts"] = double(TextMetricsCache::process().size());
}

void longTexts(benchmark::State &state, std::initializer_list<double> narrowWidths)
{
    drawTexts(state, 2050, { 400, 1000, 2000, 2050 }, narrowWidths,
        [](int edition) { return prose(longLength, edition); });
}
BENCHMARK_CAPTURE(longTexts, card, {})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(longTexts, cardThen17Then0, { 17, 0 })->Iterations(1)->Unit(benchmark::kSecond);

void shortTexts(benchmark::State &state)
{
    drawTexts(state, 200'000, { 20'000, 50'000, 100'000, 200'000 }, {},
        [](int edition) { return QStringLiteral("Updated %1 minutes ago").arg(edition); });
}
BENCHMARK(shortTexts)->Iterations(1)->Unit(benchmark::kSecond);

// What a text node in a stack asks of its text: counted at no width and on lines as long as any
// when `probed` (a stack's two offers), then broken at each of `widths` and drawn.
struct Use
{
    const char *name;
    bool probed;
    std::vector<double> widths;
};

const Use uses[] = {
    { "card", false, { cardText } },
    { "row", true, { cardText } },
    { "17", true, { 17 } },
    { "0", true, { 0 } },
    { "all", true, { 0, 17, cardText } },
};

void use(const TextMetrics &metrics, const Use &how)
{
    constexpr int noLimit = std::numeric_limits<int>::max();
    if (how.probed) {
        benchmark::DoNotOptimize(metrics.zeroWidthLineCount(noLimit));
        benchmark::DoNotOptimize(metrics.naturalBreaks());
    }
    for (const double width : how.widths) {
        const std::shared_ptr<const LineBreaks> breaks = metrics.sharedBreaks(width, noLimit);
        benchmark::DoNotOptimize(metrics.glyphRuns(*breaks));
    }
}

int lastEdition = 0;

void heldPerEstimate(benchmark::State &state, const LongTextKind &kind, const Use &how)
{
    const QFont font = toQFont(Font::style(TextStyle::Body), FontFamilies {});
    const auto made = [&] {
        const QString text = kind.make(longLength, ++lastEdition);
        return kind.markdown ? inlineMarkdown(text) : AttributedText::plain(text);
    };
    // The fonts the kind falls back to are loaded, and their caches filled, before a text is
    // measured.
    use(TextMetrics(made(), font, false), how);
    double held = 0;
    double estimated = 0;
    for (auto _ : state) {
        const std::size_t before = heapBytes();
        const auto metrics = std::make_unique<const TextMetrics>(made(), font, false);
        use(*metrics, how);
        held = double(heapBytes() - before);
        estimated = double(metrics->estimatedBytes());
    }
    state.counters["held_per_char"] = held / longLength;
    state.counters["estimate_per_char"] = estimated / longLength;
    state.counters["held_per_estimate"] = held / estimated;
}

[[maybe_unused]] const bool registered = [] {
    for (const LongTextKind &kind : longTextKinds) {
        for (const Use &how : uses) {
            benchmark::RegisterBenchmark(
                (std::string("heldPerEstimate/") + kind.name + '/' + how.name).c_str(),
                [&kind, &how](benchmark::State &state) { heldPerEstimate(state, kind, how); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
