// Autosaves that encode and write on a worker thread: they land in the order
// they were made, the save status follows them, and closing waits for them.
#include "BoardDocumentFixtures.h"

#include "core/Document/Autosave/BackgroundSaveQueue.h"
#include "core/Model/Files/FileError.h"

#include <QTest>
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

using namespace zuvo;
using namespace zuvo::documenttest;
using namespace std::chrono_literals;

namespace {

// A writer on the worker thread that waits at a gate the test opens.
struct GatedWriter {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = true;
    bool fail = false;
    std::vector<double> written; // x of item 1 in each write, in order
    std::vector<Board> boards;   // each board written, in order

    void setOpen(bool value)
    {
        {
            std::lock_guard lock(mutex);
            open = value;
        }
        opened.notify_all();
    }
    std::vector<double> writes()
    {
        std::lock_guard lock(mutex);
        return written;
    }
    BoardDocument::Writer writer()
    {
        return [this](const Board& board) {
            std::unique_lock lock(mutex);
            opened.wait(lock, [this] { return open; });
            if (fail)
                throw FileError("/gone/board.json", "Could not write the file (No such file or directory)");
            written.push_back(std::get<ItemPosition::Canvas>(board.items[0].position.value).x);
            boards.push_back(board);
        };
    }
};

struct BackgroundDocument {
    GatedWriter gate;
    ManualAutosaveTimer* timer = nullptr;
    std::unique_ptr<BoardDocument> document;

    BackgroundDocument()
    {
        auto manual = std::make_unique<ManualAutosaveTimer>();
        timer = manual.get();
        document = std::make_unique<BoardDocument>(boardWith({noteAt(1, 0, 0)}), QStringLiteral("/bundle"),
                                                   gate.writer(), std::move(manual), nullptr,
                                                   std::make_unique<BackgroundSaveQueue>());
    }
    void nudge() { ASSERT_TRUE(document->moveItems({1}, false, {1, 0})); }
};

} // namespace

TEST(BackgroundSave, SavesLandInOrderAndTheStatusFollowsTheLastOne)
{
    BackgroundDocument doc;
    doc.gate.setOpen(false);
    for (int i = 0; i < 3; ++i) {
        doc.nudge();
        doc.timer->advance(1s); // each autosave only queues its write
    }
    EXPECT_TRUE(doc.document->hasUnsavedChanges()); // nothing is on disk yet
    doc.gate.setOpen(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !doc.document->hasUnsavedChanges(); }, 5000));
    EXPECT_EQ(doc.gate.writes(), (std::vector<double>{1, 2, 3}));
}

TEST(BackgroundSave, AChangeMadeWhileAWriteRunsStaysUnsaved)
{
    BackgroundDocument doc;
    doc.nudge();
    doc.timer->advance(1s);
    doc.nudge();         // after the snapshot was taken
    doc.timer->cancel(); // only the unsaved state decides below
    // The first write's result comes in first; the second change is still
    // to be saved after it.
    doc.document->saveIfNeeded();
    EXPECT_EQ(doc.gate.writes(), (std::vector<double>{1, 2}));
    EXPECT_FALSE(doc.document->hasUnsavedChanges());
}

TEST(BackgroundSave, AFailedWriteShowsInTheSaveStatus)
{
    BackgroundDocument doc;
    doc.gate.fail = true;
    doc.nudge();
    doc.timer->advance(1s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.document->saveError().has_value(); }, 5000));
    EXPECT_EQ(*doc.document->saveError(), "Could not write the file (No such file or directory): /gone/board.json");
    EXPECT_TRUE(doc.document->hasUnsavedChanges());
}

TEST(BackgroundSave, ASaveNowWaitsForTheWritesUnderWayAndIsTheLastWord)
{
    BackgroundDocument doc;
    doc.gate.setOpen(false);
    doc.nudge();
    doc.timer->advance(1s);
    doc.nudge();
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        doc.gate.setOpen(true);
    });
    doc.document->save(); // returns only once both writes are done
    opener.join();
    EXPECT_EQ(doc.gate.writes(), (std::vector<double>{1, 2}));
    EXPECT_FALSE(doc.document->hasUnsavedChanges());
}

TEST(BackgroundSave, ReleasingTheDocumentLetsAQueuedWriteFinish)
{
    auto doc = std::make_unique<BackgroundDocument>();
    doc->gate.setOpen(false);
    doc->nudge();
    doc->timer->advance(1s);
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        doc->gate.setOpen(true);
    });
    doc->document.reset();
    opener.join();
    EXPECT_EQ(doc->gate.writes(), std::vector<double>{1});
}

// A save writes the board as it stood when the save began, the editor's text
// in it, whatever the document does to the board while the write waits.
TEST(BackgroundSave, AWriteHoldsTheBoardAsItStoodWhenTheSaveBegan)
{
    struct Change {
        const char* name;
        std::function<void(BoardDocument&)> make;
    };
    const std::vector<Change> changes{
        {"edit",
         [](BoardDocument& d) {
             ASSERT_TRUE(d.moveItems({1}, false, {5, 0}));
         }},
        {"live update",
         [](BoardDocument& d) {
             BoardItem moved = *d.item(1);
             moved.position.value = ItemPosition::Canvas{9, 9};
             ASSERT_TRUE(d.updateItem(moved));
         }},
        {"retitle", [](BoardDocument& d) { d.retitle(QStringLiteral("Renamed")); }},
        {"undo", [](BoardDocument& d) { d.undo(); }},
    };
    for (const bool typing : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (typing ? ", editor open" : ""));
            BackgroundDocument doc;
            doc.nudge();
            if (typing)
                doc.document->setDraft([](const BoardState& state) { return planSetText(state, 1, "<p>Typed</p>"); });
            const Board before = doc.document->board();
            doc.gate.setOpen(false);
            doc.timer->advance(1s);
            change.make(*doc.document);
            ASSERT_NE(doc.document->board(), before);
            doc.gate.setOpen(true);
            doc.document->save(); // after the autosave's write, the board as it is now

            const auto typed = [typing](Board board) {
                if (typing)
                    board.items[0].text = QStringLiteral("<p>Typed</p>");
                return board;
            };
            const std::vector<Board> written = doc.gate.boards;
            ASSERT_EQ(written.size(), 2u);
            EXPECT_EQ(written[0], typed(before));
            EXPECT_EQ(written[1], typed(doc.document->board()));
        }
    }
}
