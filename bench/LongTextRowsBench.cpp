// A board of long texts drawn again on every change, as the card player and the live canvas draw
// theirs: rows/N is a board of N rows, each a text of 16,800 characters beside a label, whose tree
// is made afresh, laid out and painted by the widget that shows it, again and again. The texts are
// the same in every drawing, in the same order; they were shaped once before the timing starts.
// The time should grow no faster than the rows: 40 rows at most 7.5 times 8 rows' time.
//
// Such a text weighs 1.6 MB in a row, so the kept texts' budget held 20 of them at 32 MiB, where 42
// of its first weights had filled it. While the cache alone kept the texts, and the widget let the
// tree on show go before it laid out the next, the least recently used text was always the one the
// drawing needed next: past the budget each drawing shaped every text again. Measured in Release,
// the three builds run in turn twice, on a machine that other builds kept busy, ms a drawing (two
// runs):
//   rows   first weights (7eb5151)   true weights, before   now
//   8      1.58 / 1.50               1.55 / 1.60            1.48 / 1.46
//   16     1.87 / 3.39               1.91 / 1.90            1.81 / 1.77
//   24     2.25 / 2.98               139 / 139              2.13 / 2.13
//   32     2.85 / 2.63               187 / 190              2.68 / 2.58
//   40     3.23 / 2.92               232 / 256              2.91 / 2.81
//   80     458 / 510                 455 / 508              5.80 / 5.53
// Now the drawing finds the texts of the screen on show however many they are; 40 rows take 2.0
// times 8 rows' time and 80 rows 3.9 times.

#include "LongTexts.h"
#include "renderer/Renderer.h"
#include "renderer/host/RenderHost.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace vorn;
using namespace vorn::bench;

namespace {

constexpr QSize screen(1280, 800);
constexpr int longLength = 16800;

// A board of `rows` rows, each a long text of its own beside a label; `first` is the first text's
// edition.
View board(int rows, int first)
{
    std::vector<View> children;
    for (int row = 0; row < rows; ++row) {
        children.push_back(
            HStack({ Text(prose(longLength, first + row)),
                       Text(QStringLiteral("Row %1").arg(row + 1)).font(Font::style(TextStyle::Headline)) })
                .spacing(12)
                .alignment(VerticalAlignment::Top));
    }
    return VStack(std::move(children))
        .alignment(HorizontalAlignment::Leading)
        .spacing(8)
        .padding(24)
        .frame(FlexibleFrame {
            .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading() });
}

void rows(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Texts of their own for each board, which no other board of the run has shaped.
    const int first = count * 1000;
    RenderHost host;
    host.resize(screen);
    host.setContent([count, first] { return board(count, first); });
    QImage image(screen, QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&] {
        host.refresh();
        QPainter painter(&image);
        host.render(&painter);
    };
    draw();
    for (auto _ : state)
        draw();
}
BENCHMARK(rows)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

} // namespace
