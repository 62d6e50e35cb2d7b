/*
 * Drives a document through edits, undo, drafts and failing writes and checks when its board
 * reaches the writer. Most tests use a manual timer, so time moves just when a test advances it
 * and the one-second delay can be checked to the millisecond; one test runs the Qt timer on the
 * event loop. The fixture records successful writes, and the unsaved flag and save error are
 * checked against that record.
 */
#include "BoardDocumentFixtures.h"

#include "core/Document/Autosave/QtAutosaveTimer.h"
#include "core/Document/Editing/ItemEditing.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace zuvo;
using namespace zuvo::documenttest;
using namespace std::chrono_literals;

namespace {

// Moves item 1 one unit to the right, the smallest edit that makes the document dirty. A failed
// assertion here leaves just this helper, not the calling test.
void nudge(TestDocument& doc) { ASSERT_TRUE(doc->moveItems({1}, false, {1, 0})); }

} // namespace

TEST(Autosave, WritesOnceOneSecondAfterTheLastOfABurst)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    nudge(doc);
    doc.timer->advance(200ms);
    nudge(doc);
    doc.timer->advance(200ms);
    nudge(doc);
    EXPECT_TRUE(doc->hasUnsavedChanges());

    // The edits fall at 0, 200 and 400 ms, and each restarts the wait, so the write is due at 1400
    // ms: nothing at 1399, one write a millisecond later. The further five seconds show that a
    // finished save does not schedule another.
    doc.timer->advance(999ms);
    EXPECT_TRUE(doc.writes.empty());
    doc.timer->advance(1ms);
    ASSERT_EQ(doc.writes.size(), 1u);
    EXPECT_EQ(doc.writes[0], doc->board());
    EXPECT_FALSE(doc->hasUnsavedChanges());
    doc.timer->advance(5s);
    EXPECT_EQ(doc.writes.size(), 1u);
}

TEST(Autosave, UndoAndRedoAlsoScheduleASave)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    nudge(doc);
    doc.timer->advance(1s);
    doc->undo();
    EXPECT_TRUE(doc->hasUnsavedChanges());
    doc.timer->advance(1s);
    ASSERT_EQ(doc.writes.size(), 2u);
    // The first write holds the moved note, the second the position that undo restored.
    EXPECT_EQ(doc.writes[1].items[0].position, ItemPosition::canvas(0, 0));
}

TEST(Autosave, SaveWhilePendingWritesOnce)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    nudge(doc);
    // An explicit save also cancels the pending autosave; otherwise the three seconds below would
    // bring a second write of the same board.
    doc->save();
    EXPECT_EQ(doc.writes.size(), 1u);
    EXPECT_FALSE(doc.timer->isPending());
    doc.timer->advance(3s);
    EXPECT_EQ(doc.writes.size(), 1u);
}

TEST(Autosave, DocumentWithoutBundleNeverBecomesDirty)
{
    // Passing false leaves out the bundle path, so there is nowhere to save to: edits, undo and an
    // explicit save neither raise the flag, even briefly, nor start the timer.
    TestDocument doc(boardWith({noteAt(1, 0, 0)}), false);
    SignalCount dirty(*doc, &BoardDocument::hasUnsavedChangesChanged);
    for (int i = 0; i < 5; ++i)
        nudge(doc);
    doc->undo();
    doc->save();
    doc.timer->advance(10s);
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_EQ(dirty.count(), 0);
    EXPECT_TRUE(doc.writes.empty());
    EXPECT_FALSE(doc.timer->isPending());
}

TEST(Autosave, FailedSaveKeepsTheChangesAndTheNextGoodSaveClearsTheError)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    SignalCount errors(*doc, &BoardDocument::saveErrorChanged);
    doc.failWrites = true;
    nudge(doc);
    // A copy taken before the failure, to show that neither the failed save nor the retries alter
    // the board.
    const Board edited = doc->board();
    doc.timer->advance(1s);
    EXPECT_EQ(doc->saveError(), QStringLiteral("The disk is full: /bundle/board.json"));
    EXPECT_TRUE(doc->hasUnsavedChanges());
    EXPECT_EQ(doc->board(), edited);
    EXPECT_EQ(errors.count(), 1);

    doc->save(); // the same failure again: the text is unchanged, no notification
    EXPECT_EQ(errors.count(), 1);

    doc.failWrites = false;
    doc->save();
    EXPECT_FALSE(doc->saveError());
    EXPECT_FALSE(doc->hasUnsavedChanges());
    // One notification for the error appearing and one for it going away. Failed attempts throw
    // before they are recorded, which is why a single write is expected after three tries.
    EXPECT_EQ(errors.count(), 2);
    ASSERT_EQ(doc.writes.size(), 1u);
    EXPECT_EQ(doc.writes[0], edited);

    doc->clearSaveError(); // nothing to clear: nobody is told
    EXPECT_EQ(errors.count(), 2);
}

TEST(Autosave, DismissingAnErrorKeepsTheDocumentDirty)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    doc.failWrites = true;
    nudge(doc);
    doc->save();
    ASSERT_TRUE(doc->saveError());
    doc->clearSaveError();
    EXPECT_FALSE(doc->saveError());
    EXPECT_TRUE(doc->hasUnsavedChanges());
    // The next change schedules another attempt.
    doc.failWrites = false;
    nudge(doc);
    doc.timer->advance(1s);
    EXPECT_EQ(doc.writes.size(), 1u);
    EXPECT_FALSE(doc->hasUnsavedChanges());
}

TEST(Autosave, ReleasedDocumentDoesNotSave)
{
    auto doc = std::make_unique<TestDocument>(boardWith({noteAt(1, 0, 0)}));
    nudge(*doc);
    // The record of writes belongs to the fixture, not to the document, so this pointer stays
    // valid after the document is released. The fixture's timer pointer does not, and must not be
    // used after the reset.
    const std::vector<Board>* writes = &doc->writes;
    EXPECT_TRUE(doc->timer->isPending());
    doc->document.reset(); // the timer goes with it
    EXPECT_TRUE(writes->empty());
}

// The application's timer: runs its callback once on the event loop, and not
// after it was cancelled or restarted.
TEST(Autosave, QtTimerRunsTheLatestCallback)
{
    QtAutosaveTimer timer;
    int first = 0;
    int second = 0;
    timer.start(0ms, [&] { ++first; });
    timer.start(0ms, [&] { ++second; });
    EXPECT_TRUE(timer.isPending());
    // Runs the event loop until the second callback has fired, for at most five seconds. The first
    // was replaced before the loop ran, so its count stays 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second == 1; }, 5000));
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(timer.isPending());

    timer.start(10s, [&] { ++first; });
    timer.cancel();
    EXPECT_FALSE(timer.isPending());
}

// Changes every 0.6 s would put a one-second wait off for ever: they are
// saved at least every five seconds all the same, none waits longer, and a
// lone change is saved one second after it.
TEST(Autosave, ChangesThatKeepComingAreSavedAtLeastEveryFiveSeconds)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    std::vector<std::chrono::milliseconds> editedAt;
    std::vector<std::chrono::milliseconds> savedAt;
    // Advances the clock and notes the time if a write happened in that step. Steps of 100 ms keep
    // the noted times exact for saves due on a multiple of 100 ms.
    const auto step = [&](std::chrono::milliseconds by) {
        const std::size_t before = doc.writes.size();
        doc.timer->advance(by);
        if (doc.writes.size() > before)
            savedAt.push_back(doc.timer->now());
    };
    for (auto t = 0ms; t < 20s; t += 100ms) {
        if (t % 600ms == 0ms) {
            nudge(doc);
            editedAt.push_back(t);
        }
        step(100ms);
    }
    // Two more seconds without edits, enough for the last one, at 19.8 s, to be saved.
    for (int i = 0; i < 20; ++i)
        step(100ms);

    ASSERT_GE(savedAt.size(), 4u);
    EXPECT_LE(savedAt.front(), 5s);
    for (std::size_t i = 1; i < savedAt.size(); ++i)
        EXPECT_LE(savedAt[i] - savedAt[i - 1], 5s) << "between saves " << i - 1 << " and " << i;
    for (const auto edit : editedAt) {
        // Finds the first save strictly after the edit. A save at the same millisecond ran in the
        // step before the edit was made and cannot contain it, hence the added 1 ms.
        const auto saved = std::lower_bound(savedAt.begin(), savedAt.end(), edit + 1ms);
        ASSERT_NE(saved, savedAt.end()) << "the change at " << edit.count() << " ms was never saved";
        EXPECT_LE(*saved - edit, 5s) << "the change at " << edit.count() << " ms";
    }
    EXPECT_EQ(doc.writes.back(), doc->board());
    EXPECT_FALSE(doc->hasUnsavedChanges());

    // Once things are quiet, a single change is saved one second after it.
    const auto edit = doc.timer->now();
    nudge(doc);
    for (int i = 0; i < 15; ++i)
        step(100ms);
    EXPECT_EQ(savedAt.back(), edit + 1s);
}

TEST(Autosave, TypedTextIsSavedWithTheBoardWithoutBecomingAnEdit)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    QString typed = "<p>Hel</p>";
    // Reads the typed text by reference, so planning after the second assignment yields "Hello",
    // the text expected in the single write.
    const auto draft = [&](const BoardState& state) { return planSetText(state, 1, typed); };
    doc->setDraft(draft);
    EXPECT_TRUE(doc->hasUnsavedChanges());
    typed = "<p>Hello</p>";
    doc->setDraft(draft);
    doc.timer->advance(1s);

    ASSERT_EQ(doc.writes.size(), 1u);
    EXPECT_EQ(doc.writes[0].items[0].text, "<p>Hello</p>");
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_FALSE(doc->board().items[0].text); // not in the board until the edit ends
    EXPECT_TRUE(doc->history().undoStack.empty());

    // Committed: one step of history for the whole edit, saved once more.
    ASSERT_TRUE(doc->setText(1, typed));
    doc->endDraft();
    EXPECT_EQ(doc->history().undoStack.size(), 1u);
    doc.timer->advance(1s);
    ASSERT_EQ(doc.writes.size(), 2u);
    EXPECT_EQ(doc.writes[1].items[0].text, "<p>Hello</p>");
}

TEST(Autosave, ATypedTextThatIsDroppedAfterItWasSavedIsTakenBackOnDisk)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    doc->setDraft([](const BoardState& state) { return planSetText(state, 1, "<p>Draft</p>"); });
    doc.timer->advance(1s);
    ASSERT_EQ(doc.writes.size(), 1u);

    // The disk holds the draft's text but the board never did, so ending the draft makes the
    // document dirty and the next write stores the note without text.
    doc->endDraft(); // Escape
    EXPECT_TRUE(doc->hasUnsavedChanges());
    doc.timer->advance(1s);
    ASSERT_EQ(doc.writes.size(), 2u);
    EXPECT_FALSE(doc.writes[1].items[0].text);

    doc.timer->advance(1s);

    // A draft that never reached the disk leaves nothing to take back: the
    // board is as clean as before it.
    doc->setDraft([](const BoardState& state) { return planSetText(state, 1, "<p>Brief</p>"); });
    EXPECT_TRUE(doc->hasUnsavedChanges());
    doc->endDraft();
    EXPECT_FALSE(doc->hasUnsavedChanges());
    // Neither this call nor the five seconds after it may write: the count stays at the two writes
    // made above.
    doc->saveIfNeeded();
    doc.timer->advance(5s);
    EXPECT_EQ(doc.writes.size(), 2u);

    // Unless something else changed meanwhile.
    doc->setDraft([](const BoardState& state) { return planSetText(state, 1, "<p>Brief</p>"); });
    // The move is a change of its own, so dropping the draft must not clear the unsaved flag along
    // with it.
    nudge(doc);
    doc->endDraft();
    EXPECT_TRUE(doc->hasUnsavedChanges());
}

TEST(Autosave, SaveIfNeededWritesOnlyWhatIsNotOnDiskYet)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    doc->saveIfNeeded();
    EXPECT_TRUE(doc.writes.empty());
    nudge(doc);
    doc->saveIfNeeded();
    // The second call finds the board already on disk and adds no write.
    doc->saveIfNeeded();
    EXPECT_EQ(doc.writes.size(), 1u);

    doc.failWrites = true; // a failed save is tried again
    nudge(doc);
    doc->saveIfNeeded();
    doc.failWrites = false;
    doc->saveIfNeeded();
    EXPECT_EQ(doc.writes.size(), 2u);
    EXPECT_FALSE(doc->saveError());
}
