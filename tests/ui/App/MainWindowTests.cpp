#include "AppTestFixture.h"

#include "core/Document/BoardDocument.h"
#include "core/Model/JSON/BoardCodec.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include <sys/inotify.h>
#include <unistd.h>

#include "support/BoardBuilders.h"
#include "support/EventWait.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

using namespace zuvo;
using namespace zuvo::test;

TEST_F(AppTest, MainWindowHasTitleMinimumSizeAndTheFourMenus)
{
    EXPECT_EQ(main->windowTitle(), library().sectionTitle()); // the library shows Home
    EXPECT_EQ(main->minimumSize(), QSize(720, 480));
    QStringList menus;
    for (QAction* a : main->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Help"}));
}

TEST_F(AppTest, TheWordmarkShowsWithTheLibraryOnly)
{
    main->show();
    EXPECT_TRUE(main->wordmarkBar().isVisible());
    library().createBoard();
    EXPECT_FALSE(main->wordmarkBar().isVisible());
    library().closeBoard();
    EXPECT_TRUE(main->wordmarkBar().isVisible());
}

// A board opened from the shown library: the wordmark goes with the library,
// and the canvas is drawn first at the size it keeps, in one render pass, not
// once for the space the wordmark left and again when it went.
TEST_F(AppTest, ABoardOpenedFromTheLibraryIsDrawnOnceAtItsFinalSize)
{
    library().createBoard();
    const QUuid id = *library().openBoardID();
    ASSERT_TRUE(library().viewer().state().document->insertItem(noteAt(7, 0, 0)));
    library().closeBoard();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    drainEvents();

    library().open(id);
    drainEvents();
    auto* canvas = main->findChild<BoardCanvasView*>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->size(), main->rootView().detail()->size());
    EXPECT_EQ(canvas->renderer().renderPassCount(), 1u);
}

TEST_F(AppTest, ClosingTheWindowSavesTheOpenBoardFirst)
{
    library().createBoard();
    ASSERT_TRUE(library().openBoardID());
    const QUuid id = *library().openBoardID();
    QSignalSpy closed(main.get(), &MainWindow::closed);
    main->show();
    main->close();
    EXPECT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_FALSE(library().openBoardID());
    EXPECT_TRUE(store->exists(id));
}

// The view model belongs to the application, not to the window: the window
// and the board views in it can go first, and the view model still lets its
// board go with the typed changes written.
TEST_F(AppTest, TheLibraryOutlivesItsWindowAndStillWritesTheOpenBoard)
{
    library().createBoard();
    const QUuid id = *library().openBoardID();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    ASSERT_NE(main->findChild<BoardCanvasView*>(), nullptr);
    ASSERT_TRUE(library().viewer().state().document->insertItem(noteAt(7, 0, 0)));

    commands.reset();
    main.reset();
    drainEvents();
    library().closeBoard();
    EXPECT_FALSE(library().openBoardID());
    QFile written(QDir(store->bundlePath(id)).filePath("board.json"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const Board board = decodeBoard(written.readAll());
    EXPECT_TRUE(std::any_of(board.items.begin(), board.items.end(), [](const BoardItem& i) { return i.id == 7; }))
        << "the note was not written";
}

// Quitting with a sticky note's editor open: board.json is written once, on
// the close that happens, with the typed text in it. The writes are counted
// as the file system sees them: each is a rename onto board.json.
TEST_F(AppTest, ClosingWithTheEditorOpenWritesTheBoardOnceWithTheTypedText)
{
    library().createBoard();
    const QUuid id = *library().openBoardID();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    BoardDocument* document = library().viewer().state().document;
    const auto note = document->insertItem(noteAt(1, 0, 0));
    ASSERT_TRUE(note);
    document->save();
    auto* canvas = main->findChild<BoardCanvasView*>();
    ASSERT_NE(canvas, nullptr);
    canvas->beginTextEditing(*note);
    ASSERT_NE(canvas->textEditor(), nullptr);

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(store->bundlePath(id)).constData(), IN_MOVED_TO), 0);
    QTest::keyClicks(canvas->textEditor(), "Typed");

    QSignalSpy closed(main.get(), &MainWindow::closed);
    main->close();
    ASSERT_TRUE(closed.wait(2000));
    int writes = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char* p = events; p < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            writes += event->len > 0 && QByteArray(event->name) == "board.json";
            p += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(writes, 1);
    QFile written(QDir(store->bundlePath(id)).filePath("board.json"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Typed"));
}

// The bundle folder replaced by a file, so the board's save fails for anyone.
TEST_F(AppTest, ClosingWithABoardThatCannotBeSavedAsksFirst)
{
    openUnsavableBoard();

    QSignalSpy closed(main.get(), &MainWindow::closed);
    main->show();
    main->close();
    ASSERT_TRUE(waitUntil([&] { return main->rootView().saveFailureAlert() != nullptr; }));
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(main->isVisible());
    QMessageBox* question = main->rootView().saveFailureAlert();
    QAbstractButton* discard = nullptr;
    for (QAbstractButton* b : question->buttons())
        if (b->text() == "Discard")
            discard = b;
    ASSERT_NE(discard, nullptr);
    discard->click();
    EXPECT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_FALSE(library().openBoardID());
}
