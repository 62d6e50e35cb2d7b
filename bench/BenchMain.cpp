// Benchmark entry point with a Qt application object for types that need one.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. A
// benchmark that ends in an error makes the program exit non-zero in a smoke
// run (BenchSmoke.h), so that the tests fail on it.
#include "BenchSmoke.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The console's report, counting the runs that ended in an error.
class ErrorCountingReporter : public benchmark::ConsoleReporter {
public:
    ErrorCountingReporter() : ConsoleReporter(OO_Tabular) {} // plain text: the tests keep it in a log
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            errors += run.error_occurred ? 1 : 0;
        ConsoleReporter::ReportRuns(runs);
    }
    int errors = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // canvas benchmarks paint text and need fonts
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int result = 0;
    if (!zuvo::bench::smokeRun()) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        ErrorCountingReporter reporter;
        const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
        result = ran > 0 && reporter.errors == 0 ? 0 : 1;
    }
    benchmark::Shutdown();
    // What the benchmarks let go with deleteLater() outside an event loop (a
    // network manager, whose destructor stops its thread) goes before the exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
