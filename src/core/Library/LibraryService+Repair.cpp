// The start-up repair: finishes or undoes what a crash or a kill left half
// done. Every entry is handled on its own, so one that cannot be mended (a
// folder that may not be removed, a board file that cannot be read) is left
// as it is and reported, and the others are still mended.
#include "core/Library/LibraryService.h"

#include "core/Model/Files/FileError.h"

#include <QSet>

namespace zuvo {

namespace {

// Runs one step of the repair; its failure becomes one problem, at the path
// the failure names when it names one. Returns whether the step succeeded.
template <class Step>
bool attempt(std::vector<RepairProblem>& problems, const QString& what, const QString& where, Step&& step)
{
    try {
        step();
        return true;
    } catch (const FileError& e) {
        problems.push_back({what, e.path().isEmpty() ? where : e.path(), e.reason()});
    } catch (const Error& e) {
        problems.push_back({what, where, e.description()});
    } catch (const std::exception& e) {
        problems.push_back({what, where, QString::fromUtf8(e.what())});
    }
    return false;
}

} // namespace

std::vector<RepairProblem> LibraryService::recoverInterruptedOperations()
{
    std::vector<RepairProblem> problems = recoverLibrary();
    std::vector<QString> temporaries;
    if (const BoardStore::BundleTemporariesSearch search = store_->bundleTemporariesSearch(std::nullopt))
        temporaries = search();
    for (RepairProblem& problem : removeWriteTemporaries(temporaries))
        problems.push_back(std::move(problem));
    return problems;
}

std::vector<RepairProblem> LibraryService::recoverLibrary()
{
    std::vector<RepairProblem> problems;
    // Looked up once for each folder of the root: thousands in a large library.
    std::optional<QSet<QUuid>> rows;
    attempt(problems, QStringLiteral("The library's list of boards could not be read"), QString(), [&] {
        const std::vector<BoardEntry> boards = repository_->boards();
        QSet<QUuid> ids;
        ids.reserve(qsizetype(boards.size()));
        for (const auto& e : boards)
            ids.insert(e.id);
        rows = std::move(ids);
    });

    // Without the rows nothing can tell a bundle being deleted from one
    // being made, so only the temporaries go.
    if (rows) {
        // A bundle whose deletion could not be finished is no board made
        // before its row: it is left for a later start.
        QSet<QUuid> unfinished;
        for (const QUuid& id : store_->unfinishedBundles())
            if (!attempt(problems, QStringLiteral("An unfinished board folder could not be cleared"),
                         store_->bundlePath(id) + QStringLiteral(".partial"),
                         [&] { store_->finishUnfinishedBundle(id, rows->contains(id)); }))
                unfinished.insert(id);

        // A retitle that reached board.json but not the row: the file has the
        // newer title.
        for (const QUuid& id : store_->unsettledTitles())
            attempt(problems, QStringLiteral("The new title of a renamed board could not be read"),
                    store_->bundlePath(id), [&] { settleRetitle(id); });

        // A complete bundle made by a create, import or duplicate that ended
        // before its row: the board is completed rather than lost. Only the
        // folders without a row are looked into.
        for (const QUuid& id : store_->bundleFolderIDs()) {
            if (rows->contains(id) || unfinished.contains(id) || !store_->exists(id))
                continue;
            attempt(problems, QStringLiteral("A board folder without its library entry could not be read"),
                    store_->bundlePath(id),
                    [&] { repository_->saveBoard(freshEntry(id, store_->bundleTitle(id), std::nullopt)); });
        }
    }

    for (RepairProblem& problem : removeWriteTemporaries(store_->rootWriteTemporaries()))
        problems.push_back(std::move(problem));
    return problems;
}

std::vector<RepairProblem> LibraryService::removeWriteTemporaries(const std::vector<QString>& paths)
{
    std::vector<RepairProblem> problems;
    for (const QString& path : paths)
        attempt(problems, QStringLiteral("A file left by an interrupted save could not be removed"), path,
                [&] { store_->removeWriteTemporary(path); });
    return problems;
}

void LibraryService::settleRetitle(const QUuid& id)
{
    if (auto e = repository_->board(id); e && store_->exists(id)) {
        // Unreadable, the marker stays: the title may be settled once it reads.
        const QString title = store_->bundleTitle(id);
        if (title != e->title) {
            e->title = title;
            repository_->saveBoard(*e);
        }
    }
    store_->settleTitle(id);
}

} // namespace zuvo
