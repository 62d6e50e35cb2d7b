// Benchmark entry point with a Qt application object for types that need one.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// "--start-probe" makes it the child of the start-up benchmark (StartProbe.h).
#include "StartProbe.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    // The start-up benchmark runs this program again as its child.
    if (isStartProbe(argc, argv))
        return runStartProbe(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // canvas benchmarks paint text and need fonts
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
