// The main of the benchmarks that draw: fonts and images need a GUI application, even offscreen.

#include <QGuiApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
