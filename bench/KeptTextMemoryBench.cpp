// The memory of a process that draws text after text, each never seen before: long texts of
// 16,800 characters (a transcript or a log that grows), each laid out and painted in a card 360
// wide, and short ones as a live screen's labels are. Reports the resident set size (MB) after
// each number of texts; the time is of no interest. The shaped texts kept for later screens must
// stay within their budget: 2,000 long texts under 300 MB, and as much after 200,000 short texts
// as after 20,000. Run one benchmark at a time (--benchmark_filter), since memory that one gives
// back to the allocator stays in the process for the next.

#include "renderer/Renderer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace vorn;

namespace {

constexpr QSizeF card(360, 640);
constexpr int longLength = 16800;

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

// Prose of `length` characters that starts with its edition, which no other text has.
QString prose(int length, int edition)
{
    static const QString words[] = { QStringLiteral("the"), QStringLiteral("quiet"), QStringLiteral("river"),
        QStringLiteral("walked"), QStringLiteral("night,"), QStringLiteral("slept"), QStringLiteral("well"),
        QStringLiteral("after"), QStringLiteral("a"), QStringLiteral("long") };
    QString text = QString::number(edition);
    for (int i = 0; text.size() < length; ++i)
        text += QLatin1Char(' ') + words[(i * 7 + edition) % std::size(words)];
    return text.left(length);
}

// Draws `count` texts made by `make`, and reports the resident set after each number in `marks`.
template <typename Make>
void drawTexts(benchmark::State &state, int count, std::initializer_list<int> marks, Make make)
{
    QImage image(card.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.counters["MB_at_0"] = residentMegabytes();
        auto mark = marks.begin();
        for (int edition = 1; edition <= count; ++edition) {
            const View root = VStack({ Text(make(edition)) })
                                  .alignment(HorizontalAlignment::Leading)
                                  .padding(16)
                                  .frame(FlexibleFrame { .maxWidth = unbounded,
                                      .maxHeight = unbounded,
                                      .alignment = Alignment::topLeading() });
            layoutView(root, card);
            image.fill(Qt::white);
            QPainter painter(&image);
            paintView(root, painter, 1);
            if (mark != marks.end() && edition == *mark) {
                state.counters["MB_at_" + std::to_string(edition)] = residentMegabytes();
                ++mark;
            }
        }
    }
}

void longTexts(benchmark::State &state)
{
    drawTexts(state, 2050, { 400, 1000, 2000, 2050 }, [](int edition) { return prose(longLength, edition); });
}
BENCHMARK(longTexts)->Iterations(1)->Unit(benchmark::kSecond);

void shortTexts(benchmark::State &state)
{
    drawTexts(state, 200'000, { 20'000, 50'000, 100'000, 200'000 },
        [](int edition) { return QStringLiteral("Updated %1 minutes ago").arg(edition); });
}
BENCHMARK(shortTexts)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
