/*
 * Gives backup tests a capturer, a listing and image answers whose results are set in advance, and
 * gathers what a run reports. A test fills the public fields, hands the object to the code it
 * tests and reads the recorded calls back from the same object. runInto awaits a whole run and
 * turns its callbacks and its error into a RunOutcome. The waits go through the cancellation
 * handle and need a running event loop.
 */
#pragma once
// The backup runner's test bench: a scripted capturer, clipboard HTML of image
// boards, the real downloader against the loopback fake and a throw-away
// library.
#include "core/Backup/MiroBackupRunner.h"
#include "core/Backup/Manifest/BackupDate.h"
#include "core/Library/Environment/AppEnvironment.h"
#include "core/Miro/Listing/MiroBoardListing.h"
#include "core/Miro/MiroBackupError.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/MiroTransportError.h"
#include "core/Miro/Transport/MiroWait.h"
#include "core/Miro/DownloaderTestSupport.h"
#include "support/EventWait.h"
#include "support/MiroClipboardFixture.h"

#include <QDeadlineTimer>

#include <exception>
#include <functional>
#include <map>

namespace zuvo::test {

// Answers captures from tables keyed by board id. A call is recorded first, then waits out the
// delay and the hold, then looks at the cancellation; after that a scripted failure wins over a
// page, and an id with neither throws nothingCopied.
class ScriptedCapturer : public MiroBoardCapturing {
public:
    // Both parameters are taken by value, as the coroutine still uses them after it has suspended.
    QCoro::Task<QString> captureBoard(QString boardID, std::shared_ptr<MiroCancellation> cancellation) override
    {
        captured.push_back(boardID);
        if (onCapture)
            onCapture(boardID);
        // Without a delay or a hold the body runs through without suspending, so a test that wants
        // to look at a run midway sets one of them.
        if (delay.count() > 0) {
            QCoro::Task<void> waiting = waitCancellably(delay, cancellation);
            co_await std::move(waiting);
        }
        // Held until its condition holds (the event loop running meanwhile),
        // or a generous while at most.
        if (const auto hold = holds.find(boardID); hold != holds.end()) {
            const QDeadlineTimer deadline(generousTimeoutMs);
            // Asks again every 5 ms. When the deadline passes, the capture goes on as if released,
            // so a condition that stays false does not hang the test here.
            while (!hold->second() && !deadline.hasExpired()) {
                QCoro::Task<void> waiting = waitCancellably(std::chrono::milliseconds(5), cancellation);
                co_await std::move(waiting);
            }
        }
        // Comes before the scripted results, so that a cancellation takes precedence over a
        // failure or a page.
        cancellation->check();
        if (const auto failure = failures.find(boardID); failure != failures.end())
            std::rethrow_exception(failure->second);
        const auto page = html.find(boardID);
        if (page == html.end())
            throw MiroBackupError::nothingCopied();
        // A copy: the coroutine's return moves from what it is given.
        QString copy = page->second;
        co_return copy;
    }

    std::map<QString, QString> html;
    // Exception pointers, so that a test can script any exception type.
    std::map<QString, std::exception_ptr> failures;
    std::function<void(const QString&)> onCapture;
    std::chrono::milliseconds delay{0};
    // A capture is held while its function returns false.
    std::map<QString, std::function<bool()>> holds; // by board id
    // In order of the calls, with repeated, failed and cancelled captures included.
    std::vector<QString> captured;
};

// Metadata for any ids, PNG originals at /img/<id>; listed ids answer with a status.
inline void serveImages(FakeMiroServer& server, std::map<QString, int> statuses = {}, int delayMs = 0)
{
    // The handler runs after this function has returned, so it copies the statuses and the delay;
    // the server is only referred to and has to outlive it.
    server.setHandler([&server, statuses, delayMs](const FakeRequest& request) -> std::optional<FakeAnswer> {
        if (request.path.endsWith(QLatin1String("/resources/batch/meta")))
            return metadataAnswer(server, request);
        if (request.path.startsWith(QLatin1String("/img/"))) {
            // Drops the five characters of "/img/": "/img/abc" is looked up as "abc".
            const auto status = statuses.find(request.path.mid(5));
            FakeAnswer answer = status != statuses.end() ? FakeAnswer::withStatus(status->second)
                                                         : FakeAnswer::ok(pngBytes(), "image/png");
            // Delays image answers of either kind, but not the metadata.
            answer.delayMs = delayMs;
            return answer;
        }
        return std::nullopt;
    });
}

inline MiroBoardSummary listed(QString id, QString title, QString team, std::optional<QString> space, QString modified)
{
    MiroBoardSummary s;
    s.id = std::move(id);
    s.title = std::move(title);
    s.teamName = std::move(team);
    s.spaceName = space;
    // The id follows from the name, "Ops" giving "space-Ops", so boards listed with one space name
    // share one space id.
    if (space)
        s.spaceID = QStringLiteral("space-") + *space;
    s.lastModifiedAt = std::move(modified);
    s.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    return s;
}

// A board of the listing, owned by the user or not.
inline MiroBoardSummary board(QString id, QString title, QString team, std::optional<QString> space, QString modified,
                              bool mine)
{
    MiroBoardSummary s = listed(std::move(id), std::move(title), std::move(team), std::move(space),
                                std::move(modified));
    s.isMine = mine;
    return s;
}

// A board listing that answers its boards, or throws its failure.
class ScriptedListing : public MiroBoardListing {
public:
    QCoro::Task<std::vector<MiroBoardSummary>> listBoards(std::shared_ptr<MiroCancellation> cancellation) override
    {
        // The count and the handle are stored before the first suspension, so a test can read them
        // while the listing is still waiting.
        ++calls;
        lastCancellation = cancellation;
        if (untilCancelled) {
            QCoro::Task<void> waiting = waitCancellably(std::chrono::hours(1), cancellation);
            co_await std::move(waiting);
        }
        if (failure)
            throw *failure;
        std::vector<MiroBoardSummary> copy = boards;
        co_return copy;
    }
    std::vector<MiroBoardSummary> boards;
    // Stays set once thrown: later listings fail too until the test resets it.
    std::optional<MiroBackupError> failure;
    bool untilCancelled = false; // the listing ends only when cancelled
    std::shared_ptr<MiroCancellation> lastCancellation;
    int calls = 0;
};

struct RunOutcome {
    std::optional<QString> error; // the description of what run threw
    bool cancelled = false;
    // One entry for each report, in order, so a board appears again when its status changes.
    std::vector<MiroBackupRecord> records;
    std::vector<std::optional<MiroImageProgress>> progress;
    std::vector<QString> notices;
};

// The runner and the outcome are held by reference across suspensions and have to live until the
// task ends; the boards and the folder are moved in.
inline QCoro::Task<void> runInto(const MiroBackupRunner& runner, std::vector<MiroBoardSummary> boards, QString folder,
                                 std::shared_ptr<MiroCancellation> cancellation, RunOutcome& outcome)
{
    MiroBackupCallbacks callbacks;
    callbacks.onRecord = [&outcome](const MiroBackupRecord& r) { outcome.records.push_back(r); };
    callbacks.onImageProgress = [&outcome](const std::optional<MiroImageProgress>& p) {
        outcome.progress.push_back(p);
    };
    callbacks.onNotice = [&outcome](const QString& n) { outcome.notices.push_back(n); };
    try {
        QCoro::Task<void> running = runner.run(std::move(boards), std::move(folder), callbacks, cancellation);
        co_await std::move(running);
    } catch (const MiroTransportError& e) {
        // Only a transport error's kind tells a cancellation from a failure. Other errors leave
        // cancelled false, and exceptions of unrelated types pass through to the awaiting test.
        outcome.cancelled = e.kind() == MiroTransportError::Kind::cancelled;
        outcome.error = e.description();
    } catch (const Error& e) {
        outcome.error = e.description();
    }
}

} // namespace zuvo::test
