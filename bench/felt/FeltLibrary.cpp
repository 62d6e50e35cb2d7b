// zuvo-felt-library: a data home and a configuration home for zuvo-felt with
// one generated board in the library, so that its times can be taken on a
// large board:
//
//   zuvo-felt-library DATA CONFIG [ITEMS] [--boards N] [--pictures]
//   zuvo-felt-library DATA CONFIG --style-runs | --long-word | --long-prose
//
// ITEMS defaults to 20,000. With --boards, N more boards (small ones, with
// their bundle folders) fill the catalogue, for the start of a large library.
// With --pictures every image item of the board (1,000 of 20,000) has its file
// in the bundle, a 1600 × 1200 photograph as in BM_PanDuringArrivals, so that
// opening the board decodes them all. With --style-runs, --long-word or
// --long-prose the board is instead BM_OpenHostileText's of that name: 100
// notes, each of 100,000 runs of alternating styles, one word of 300,000
// letters, or 1,000,000 letters of ordinary words.
// The board's title is printed; pass DATA and CONFIG to zuvo-felt as --data
// and --config.
#include "BoardGenerator.h"
#include "HostileBoards.h"
#include "LibraryBenchEntries.h"
#include "PictureBundle.h"

#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/FileBoardStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace zuvo;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    int boards = 0;
    if (const qsizetype at = args.indexOf(QStringLiteral("--boards")); at >= 0 && at + 1 < args.size()) {
        boards = args[at + 1].toInt();
        args.remove(at, 2);
    }
    const bool pictures = args.removeAll(QStringLiteral("--pictures")) > 0;
    struct Hostile {
        const char* flag;
        const char* title;
        QString (*html)();
    };
    static const Hostile hostiles[] = {{"--style-runs", "Style runs board", bench::styleRuns},
                                       {"--long-word", "Long word board", bench::longWord},
                                       {"--long-prose", "Long prose board", bench::longProse}};
    const Hostile* hostile = nullptr;
    for (const Hostile& candidate : hostiles)
        if (args.removeAll(QLatin1String(candidate.flag)) > 0)
            hostile = &candidate;
    if (args.size() < 3 || boards < 0) {
        std::fprintf(stderr, "usage: zuvo-felt-library DATA CONFIG [ITEMS] [--boards N] [--pictures] "
                             "[--style-runs | --long-word | --long-prose]\n");
        return 2;
    }
    const int items = args.size() > 3 ? args[3].toInt() : 20000;
    const QString zuvo = QDir(args[1]).filePath(QStringLiteral("Zuvo"));
    QDir().mkpath(zuvo);
    QDir().mkpath(QDir(args[2]).filePath(QStringLiteral("Zuvo")));
    QFile settings(QDir(args[2]).filePath(QStringLiteral("Zuvo/Zuvo.conf")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[General]\nonboardingSeen=true\n");
    ModelStoreLibraryRepository repository(makeModelContainer(false, zuvo + QStringLiteral("/Library.sqlite")));
    const FileBoardStore store(zuvo + QStringLiteral("/Boards"));
    BoardEntry entry = benchBoardEntry(1);
    entry.title = hostile ? QString::fromLatin1(hostile->title) : QStringLiteral("Large board %1").arg(items);
    repository.saveBoard(entry);
    writeBenchBundle(store, entry.id, false);
    const Board board = hostile ? bench::hostileNoteBoard(hostile->html()) : generateBoard(items, 11);
    writeBoardJSON(board, store.bundlePath(entry.id));
    if (pictures
        && !bench::writePictureFiles(board, bench::photoJPEG(1600, 1200),
                                     QDir(store.bundlePath(entry.id)).filePath(QStringLiteral("assets")))) {
        std::fprintf(stderr, "cannot write the picture files\n");
        return 1;
    }
    repository.performTransaction([&] {
        for (int i = 0; i < boards; ++i) {
            const BoardEntry other = benchBoardEntry(i + 2);
            repository.saveBoard(other);
            writeBenchBundle(store, other.id);
        }
    });
    std::printf("%s\n", qPrintable(entry.title));
    return 0;
}
