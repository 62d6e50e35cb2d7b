#include "BoardDocumentFixtures.h"

#include "core/Document/Autosave/QtAutosaveTimer.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::documenttest;
using namespace std::chrono_literals;

namespace {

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
    EXPECT_EQ(doc.writes[1].items[0].position, ItemPosition::canvas(0, 0));
}

TEST(Autosave, SaveWhilePendingWritesOnce)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    nudge(doc);
    doc->save();
    EXPECT_EQ(doc.writes.size(), 1u);
    EXPECT_FALSE(doc.timer->isPending());
    doc.timer->advance(3s);
    EXPECT_EQ(doc.writes.size(), 1u);
}

TEST(Autosave, DocumentWithoutBundleNeverBecomesDirty)
{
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return second == 1; }, 5000));
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(timer.isPending());

    timer.start(10s, [&] { ++first; });
    timer.cancel();
    EXPECT_FALSE(timer.isPending());
}
