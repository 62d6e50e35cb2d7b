// Start-up as the user meets it: the real program, started afresh, from the
// moment it is launched (the dynamic loader included) to the end of its main
// window's first paint, against two floors started the same way in the same
// iteration (bench/start-floor): a bare QMainWindow, which draws no text, and
// the same window showing one line in the interface's body face, which pays
// what any window with text pays for the system's fonts. The second is the
// floor the application is held to: each of its windows shows text.
//
// The program is the `zuvo` built beside this benchmark, asked for its first
// frame with ZUVO_START_PROBE=1 (ui/App/StartProbe.h); each figure is one
// process over a data folder of its own: an empty library, or 10,000 boards
// with their bundle folders. "onboardingSeen" is set, as on every launch after
// the first, so no backup window opens. Figures are medians of the
// iterations. Counters: the floors' times, the ratios to each, and the web
// engine processes the program runs half a second after its first frame
// (none while no web view was ever asked for).
#include "BenchSmoke.h"
#include "LibraryBenchEntries.h"

#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace zuvo;

namespace {

// A data home and a configuration home for the child, with n boards.
struct StartFolders {
    QTemporaryDir data;
    QTemporaryDir config;

    explicit StartFolders(int n)
    {
        const QString zuvo = data.filePath(QStringLiteral("Zuvo"));
        QDir().mkpath(zuvo);
        QDir().mkpath(config.filePath(QStringLiteral("Zuvo")));
        QFile settings(config.filePath(QStringLiteral("Zuvo/Zuvo.conf")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[General]\nonboardingSeen=true\n");
        if (n == 0)
            return;
        ModelStoreLibraryRepository repository(makeModelContainer(false, zuvo + QStringLiteral("/Library.sqlite")));
        const FileBoardStore store(zuvo + QStringLiteral("/Boards"));
        repository.performTransaction([&] {
            for (int i = 0; i < n; ++i) {
                const BoardEntry e = benchBoardEntry(i);
                repository.saveBoard(e);
                writeBenchBundle(store, e.id);
            }
        });
    }

    static StartFolders& sized(int n)
    {
        static std::map<int, std::unique_ptr<StartFolders>> folders;
        auto& f = folders[n];
        if (!f)
            f = std::make_unique<StartFolders>(n);
        return *f;
    }
};

// The web engine's helper processes among the descendants of `root`.
int webEngineProcesses(qint64 root)
{
    std::set<long> family{long(root)};
    int count = 0;
    // Children are listed after their parents often but not always: repeat
    // until no new descendant turns up.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool numeric = false;
            const long pid = entry.toLong(&numeric);
            if (!numeric || family.count(pid))
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const qsizetype open = line.indexOf('(');
            const qsizetype close = line.lastIndexOf(')');
            const QList<QByteArray> rest = line.mid(close + 2).split(' ');
            if (rest.size() < 2 || !family.count(rest[1].toLong()))
                continue;
            family.insert(pid);
            grew = true;
            if (line.mid(open + 1, close - open - 1).startsWith("QtWebEngine"))
                ++count;
        }
    }
    return count;
}

struct Probe {
    double ms = 0;
    int webEngine = 0;
};

qint64 monotonicNanoseconds()
{
    // steady_clock is CLOCK_MONOTONIC, the clock the children report on.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts `program` over the folders and waits for its first frame; with
// `countWebEngine`, counts its web engine processes half a second later.
std::optional<Probe> probe(const QString& program, const QStringList& args, const StartFolders& folders,
                           bool countWebEngine)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), folders.data.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.config.path());
    env.insert(QStringLiteral("ZUVO_START_PROBE"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 launched = monotonicNanoseconds();
    child.start(program, args);
    std::optional<Probe> result;
    const QDeadlineTimer deadline(60'000);
    QByteArray out;
    while (!result && !deadline.hasExpired() && child.waitForReadyRead(int(deadline.remainingTime()))) {
        out += child.readAllStandardOutput();
        // Whole lines only: the last one may still be arriving.
        for (const QByteArray& line : out.left(out.lastIndexOf('\n') + 1).split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            bool numeric = false;
            if (words.size() == 2 && words[0] == "first_frame_ns") {
                const qint64 frame = words[1].toLongLong(&numeric);
                if (numeric)
                    result = Probe{double(frame - launched) / 1e6, 0};
            }
        }
    }
    if (result && countWebEngine) {
        QThread::msleep(500);
        result->webEngine = webEngineProcesses(child.processId());
    }
    if (!child.waitForFinished(30'000)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartToLibraryWindow(benchmark::State& state)
{
    const QString here = QCoreApplication::applicationDirPath();
    const QString app = QFileInfo(here + QStringLiteral("/../src/app/zuvo")).absoluteFilePath();
    const QString floor = here + QStringLiteral("/zuvo-start-floor");
    for (const QString& program : {app, floor}) {
        if (!QFileInfo(program).isExecutable()) {
            state.SkipWithError(qPrintable(program + QStringLiteral(" is not built")));
            return;
        }
    }
    const StartFolders& folders = StartFolders::sized(static_cast<int>(state.range(0)));
    std::vector<double> bare;
    std::vector<double> text;
    std::vector<double> zuvo;
    int webEngine = 0;
    for (auto _ : state) {
        const auto b = probe(floor, {QStringLiteral("bare")}, folders, false);
        const auto t = probe(floor, {QStringLiteral("text")}, folders, false);
        const auto a = probe(app, {}, folders, true);
        if (!b || !t || !a) {
            state.SkipWithError("a start-up probe failed");
            return;
        }
        bare.push_back(b->ms);
        text.push_back(t->ms);
        zuvo.push_back(a->ms);
        webEngine = std::max(webEngine, a->webEngine);
        state.SetIterationTime(a->ms / 1000.0);
    }
    state.counters["app_ms"] = median(zuvo);
    state.counters["bare_ms"] = median(bare);
    state.counters["text_ms"] = median(text);
    state.counters["ratio_to_bare"] = median(zuvo) / median(bare);
    state.counters["ratio_to_text"] = median(zuvo) / median(text);
    state.counters["webengine_processes"] = webEngine;
}
BENCHMARK(BM_StartToLibraryWindow)
    ->Apply(zuvo::bench::sizes<0, 10000>)
    ->Iterations(zuvo::bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
