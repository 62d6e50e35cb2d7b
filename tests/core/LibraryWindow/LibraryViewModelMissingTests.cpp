// The background test of the bundles behind a reload: its answer lands after
// the reload has returned, speaks only for the boards it tested, and neither
// loses nor doubles a result when reloads overlap it.
#include "LibraryViewModelTestFixture.h"

#include <QSemaphore>

#include <atomic>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// The fixture's file store, whose background test waits, once it has tested
// the files, until the test lets it answer.
class GatedStore final : public BoardStore {
public:
    explicit GatedStore(std::shared_ptr<FileBoardStore> files) : files_(std::move(files)) {}
    ~GatedStore() override { open(); }

    // Lets every waiting and later test answer at once.
    void open()
    {
        opened_ = true;
        gate_->release(1000);
    }
    // Lets one test answer.
    void letOneThrough() { gate_->release(1); }
    // The number of tests that have tested the files.
    int tested() const { return *tested_; }

    MissingBoardsTest missingBoardsTest() const override
    {
        return [inner = files_->missingBoardsTest(), gate = gate_, tested = tested_,
                opened = &opened_](const std::vector<QUuid>& ids) {
            QSet<QUuid> missing = inner(ids);
            ++*tested;
            if (!*opened)
                gate->acquire();
            return missing;
        };
    }

    QString bundlePath(const QUuid& id) const override { return files_->bundlePath(id); }
    bool exists(const QUuid& id) const override { return files_->exists(id); }
    void create(const QUuid& id, const QString& title) override { files_->create(id, title); }
    QString importBundle(const QString& folder, const QUuid& id) override { return files_->importBundle(folder, id); }
    void duplicate(const QUuid& source, const QUuid& newID, const QString& title) override
    {
        files_->duplicate(source, newID, title);
    }
    void retitle(const QUuid& id, const QString& title) override { files_->retitle(id, title); }
    void copyAssets(const QString& folder, const QUuid& id) override { files_->copyAssets(folder, id); }
    void deleteBundle(const QUuid& id) override { files_->deleteBundle(id); }

private:
    std::shared_ptr<FileBoardStore> files_;
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic<int>> tested_ = std::make_shared<std::atomic<int>>(0);
    std::atomic<bool> opened_ = false;
};

class LibraryViewModelMissingTest : public LibraryViewModelTest {
protected:
    std::shared_ptr<GatedStore> gated = std::make_shared<GatedStore>(store);
    std::shared_ptr<LibraryService> gatedService = std::make_shared<LibraryService>(repository, gated, clock);
    std::unique_ptr<LibraryViewModel> gatedModel;

    void TearDown() override
    {
        gated->open();
        gatedModel.reset();
    }
    LibraryViewModel& startGated()
    {
        gatedModel = std::make_unique<LibraryViewModel>(gatedService, settings, offlinePasteModelFactory());
        return *gatedModel;
    }
    bool settleGated()
    {
        return QTest::qWaitFor([&] { return !gatedModel->isCheckingBundles(); }, 10000);
    }
    bool testedFiles(int count)
    {
        return QTest::qWaitFor([&] { return gated->tested() >= count; }, 10000);
    }
    void removeBoardFile(const QUuid& id) { QFile::remove(QDir(store->bundlePath(id)).filePath("board.json")); }
};

} // namespace

TEST_F(LibraryViewModelMissingTest, AVanishedBundleIsMarkedOnceTheCheckAnswersAndNotBefore)
{
    const auto plan = make("Plan");
    const auto notes = make("Notes");
    LibraryViewModel& model = startGated();
    gated->letOneThrough();
    ASSERT_TRUE(settleGated());
    EXPECT_TRUE(model.missing().isEmpty());

    removeBoardFile(notes.id);
    QSignalSpy changes(&model, &LibraryViewModel::missingChanged);
    model.reload();
    EXPECT_TRUE(model.isCheckingBundles());
    ASSERT_TRUE(testedFiles(2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.missing().isEmpty()); // the reload returned without the answer
    EXPECT_EQ(changes.count(), 0);

    gated->letOneThrough();
    ASSERT_TRUE(settleGated());
    EXPECT_EQ(model.missing(), QSet<QUuid>{notes.id});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.boards().size(), 2u);
    (void)plan;
}

TEST_F(LibraryViewModelMissingTest, AReloadDuringACheckLosesAndDoublesNothing)
{
    const auto plan = make("Plan");
    const auto notes = make("Notes");
    const auto leaving = make("Leaving");
    LibraryViewModel& model = startGated();
    ASSERT_TRUE(testedFiles(1)); // the start's check has tested and waits

    // While it waits: one bundle goes, one board leaves the library with its
    // files, one comes in without them, and the library reloads.
    removeBoardFile(notes.id);
    rows->deleteBoard(leaving.id);
    QDir(store->bundlePath(leaving.id)).removeRecursively();
    const auto late = make("Late");
    QDir(store->bundlePath(late.id)).removeRecursively();
    model.reload();
    model.reload(); // a second request replaces the waiting one
    EXPECT_EQ(model.boards().size(), 3u);

    // The start's answer knew nothing of these: it marks nobody.
    gated->letOneThrough();
    ASSERT_TRUE(testedFiles(2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.missing().isEmpty());

    gated->letOneThrough();
    ASSERT_TRUE(settleGated());
    EXPECT_EQ(model.missing(), (QSet<QUuid>{notes.id, late.id}));
    EXPECT_EQ(gated->tested(), 2); // two checks in all, not one per reload
    std::vector<QUuid> ids;
    for (const auto& e : model.boards())
        ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<QUuid>{plan.id, notes.id, late.id}));
}

TEST_F(LibraryViewModelMissingTest, ABoardLeavingTheLibraryLosesItsMarkAtOnce)
{
    const auto plan = make("Plan");
    const auto gone = make("Gone");
    removeBoardFile(gone.id);
    LibraryViewModel& model = startGated();
    gated->letOneThrough();
    ASSERT_TRUE(settleGated());
    ASSERT_EQ(model.missing(), QSet<QUuid>{gone.id});

    rows->deleteBoard(gone.id);
    model.reload();
    EXPECT_TRUE(model.isCheckingBundles());
    EXPECT_TRUE(model.missing().isEmpty());
    gated->open();
    ASSERT_TRUE(settleGated());
    EXPECT_TRUE(model.missing().isEmpty());
    (void)plan;
}

TEST_F(LibraryViewModelMissingTest, ABoardFoundMissingByOpeningStaysMarkedWhenAnOlderCheckAnswers)
{
    const auto plan = make("Plan");
    LibraryViewModel& model = startGated();
    ASSERT_TRUE(testedFiles(1)); // tested while board.json was there

    removeBoardFile(plan.id);
    model.open(plan.id);
    EXPECT_EQ(model.missing(), QSet<QUuid>{plan.id});
    gated->letOneThrough();
    ASSERT_TRUE(settleGated());
    EXPECT_EQ(model.missing(), QSet<QUuid>{plan.id});
    EXPECT_FALSE(model.openBoardID());
}
