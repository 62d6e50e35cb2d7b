// Start-up as the user meets it: a fresh process from its QApplication to the
// first painted library window, against two floors started the same way in
// the same iteration: a bare QMainWindow, which draws no text, and the same
// window showing one line in the interface's body face (Noto Sans, 14 px),
// which pays what any window with text pays for the system's fonts (loading
// fontconfig's configuration, listing every installed font, matching one).
// The second is the floor the application is held to: each of its windows
// shows text. Each figure is one child process (StartProbe.h) over a data
// folder of its own: an empty library, or 10,000 boards with their bundle
// folders. "onboardingSeen" is set, as on every launch after the first, so no
// backup window opens. Counters: the floors' times, the ratios to each, and
// the web engine processes running half a second after the window showed
// (none while no web view was ever asked for).
#include "LibraryBenchEntries.h"

#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>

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

struct ProbeResult {
    double ms = 0;
    int webEngine = 0;
    bool ok = false;
};

ProbeResult probe(const char* mode, const StartFolders& folders)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), folders.data.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.config.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-probe"), QString::fromLatin1(mode)});
    ProbeResult result;
    if (!child.waitForFinished(120'000) || child.exitCode() != 0)
        return result;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            continue;
        if (words[0] == "start_ms")
            result.ms = words[1].toDouble(&result.ok);
        else if (words[0] == "webengine")
            result.webEngine = words[1].toInt();
    }
    return result;
}

void BM_StartToLibraryWindow(benchmark::State& state)
{
    const StartFolders& folders = StartFolders::sized(static_cast<int>(state.range(0)));
    double bareTotal = 0;
    double textTotal = 0;
    double appTotal = 0;
    int webEngine = 0;
    for (auto _ : state) {
        const ProbeResult bare = probe("bare", folders);
        const ProbeResult text = probe("text", folders);
        const ProbeResult app = probe("app", folders);
        if (!bare.ok || !text.ok || !app.ok) {
            state.SkipWithError("a start-up probe failed");
            return;
        }
        bareTotal += bare.ms;
        textTotal += text.ms;
        appTotal += app.ms;
        webEngine = std::max(webEngine, app.webEngine);
        state.SetIterationTime(app.ms / 1000.0);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareTotal / runs;
    state.counters["text_ms"] = textTotal / runs;
    state.counters["ratio_to_bare"] = appTotal / bareTotal;
    state.counters["ratio_to_text"] = appTotal / textTotal;
    state.counters["webengine_processes"] = webEngine;
}
BENCHMARK(BM_StartToLibraryWindow)->Arg(0)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
