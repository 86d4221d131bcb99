// The main of the benchmarks that draw: fonts and images need a GUI application, even offscreen,
// and widgets an application of widgets.

#include <benchmark/benchmark.h>
#if defined(VORN_BENCH_WIDGETS)
#include <QApplication>
using Application = QApplication;
#else
#include <QGuiApplication>
using Application = QGuiApplication;
#endif

int main(int argc, char **argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
