// Scrolling, painting, hovering and selecting in the boards pane read the
// model only: neither the store nor the bundle folders are touched.
#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Settings/AppSettings.h"
#include "support/TempDir.h"
#include "ui/LibraryWindow/LibraryBoardsView.h"
#include "ui/LibraryWindow/Items/LibraryGridView.h"
#include "ui/LibraryWindow/Items/LibraryListView.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// One tally filled by both wrappers below, which hold it by reference, so the test can reset the
// two numbers together.
struct Counts {
    int repository = 0;
    int store = 0;
};

// Passes each call on to a real repository after adding one to the tally. The comma operator
// counts first and then yields the inner call's result.
class CountingRepository final : public LibraryRepository {
public:
    CountingRepository(std::shared_ptr<LibraryRepository> inner, Counts& counts) : inner_(std::move(inner)), n_(counts)
    {
    }
    std::vector<BoardEntry> boards() override { return ++n_.repository, inner_->boards(); }
    std::vector<SpaceEntry> spaces() override { return ++n_.repository, inner_->spaces(); }
    void saveBoard(const BoardEntry& e) override { ++n_.repository, inner_->saveBoard(e); }
    void saveSpace(const SpaceEntry& e) override { ++n_.repository, inner_->saveSpace(e); }
    void deleteBoard(const QUuid& id) override { ++n_.repository, inner_->deleteBoard(id); }
    void deleteSpace(const QUuid& id) override { ++n_.repository, inner_->deleteSpace(id); }
    std::optional<BoardEntry> board(const QUuid& id) override { return ++n_.repository, inner_->board(id); }
    // The transaction itself counts once; calls its body makes on this wrapper add their own.
    void performTransaction(const std::function<void()>& body) override
    {
        ++n_.repository;
        inner_->performTransaction(body);
    }

private:
    std::shared_ptr<LibraryRepository> inner_;
    Counts& n_;
};

// Asking for a bundle's path counts as well, so even looking up where a folder lies shows in the
// tally. The const methods can count because n_ is a reference, and const does not reach the
// object it refers to.
class CountingStore final : public BoardStore {
public:
    CountingStore(std::shared_ptr<BoardStore> inner, Counts& counts) : inner_(std::move(inner)), n_(counts) {}
    QString bundlePath(const QUuid& id) const override { return ++n_.store, inner_->bundlePath(id); }
    bool exists(const QUuid& id) const override { return ++n_.store, inner_->exists(id); }
    void create(const QUuid& id, const QString& t) override { ++n_.store, inner_->create(id, t); }
    QString importBundle(const QString& f, const QUuid& id) override { return ++n_.store, inner_->importBundle(f, id); }
    void duplicate(const QUuid& s, const QUuid& id, const QString& t) override
    {
        ++n_.store, inner_->duplicate(s, id, t);
    }
    void retitle(const QUuid& id, const QString& t) override { ++n_.store, inner_->retitle(id, t); }
    void copyAssets(const QString& f, const QUuid& id) override { ++n_.store, inner_->copyAssets(f, id); }
    void deleteBundle(const QUuid& id) override { ++n_.store, inner_->deleteBundle(id); }

private:
    std::shared_ptr<BoardStore> inner_;
    Counts& n_;
};

} // namespace

TEST(LibraryViewQuietness, ScrollingPaintingAndSelectingTouchNoStoreOrFolder)
{
    TempDir dir;
    // Declared before the wrappers, so it outlives them and the references they keep.
    Counts counts;
    auto repository = std::make_shared<CountingRepository>(
        std::make_shared<ModelStoreLibraryRepository>(makeModelContainer(true)), counts);
    auto store = std::make_shared<CountingStore>(std::make_shared<FileBoardStore>(dir.file("Boards")), counts);
    auto service = std::make_shared<LibraryService>(repository, store);
    // The boards are created through the counting wrappers too; those calls do not matter, because
    // the tally is reset before anything is measured.
    for (int i = 0; i < 60; ++i)
        service->createBoard(QStringLiteral("Board %1").arg(i));
    AppSettings settings = AppSettings::inFile(dir.file("settings.ini"));
    LibraryViewModel vm(service, settings, offlinePasteModelFactory());
    LibraryBoardsView pane(
        vm, [] {}, [] {});
    pane.resize(900, 600);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));

    for (auto mode : {LibraryViewModel::ViewMode::grid, LibraryViewModel::ViewMode::list}) {
        vm.setViewMode(mode);
        // Lets the change of mode and its layout finish first, so that whatever they read falls
        // before the reset on the next line.
        QApplication::processEvents();
        counts = {};
        // Fetched anew in each round, since the view that is shown depends on the mode.
        LibraryItemsView& items = *pane.shownItemsView();
        QScrollBar& bar = *pane.scrollArea().verticalScrollBar();
        // Steps by 120 from the top: with a maximum of 300 it would stop at 0, 120 and 240.
        // Without any scroll range it still paints once.
        for (int value = 0; value <= bar.maximum(); value += 120) {
            bar.setValue(value);
            // repaint() paints at once, where update() would only queue it and could merge several
            // positions into one paint.
            pane.repaint();
        }
        bar.setValue(0);
        QApplication::processEvents();
        QTest::mouseMove(&items, items.itemRect(1).center());
        QTest::mouseClick(&items, Qt::LeftButton, {}, items.itemRect(1).center());
        // The Shift click extends from the item clicked just before, so the selection covers a
        // range before the keys change it.
        QTest::mouseClick(&items, Qt::LeftButton, Qt::ShiftModifier, items.itemRect(4).center());
        QTest::keyClick(&items, Qt::Key_Down);
        QTest::keyClick(&items, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&items, Qt::Key_Escape);
        pane.repaint();
        // Checked inside the loop, so a read in one mode cannot be hidden by the reset for the
        // next.
        EXPECT_EQ(counts.repository, 0);
        EXPECT_EQ(counts.store, 0);
    }
}
