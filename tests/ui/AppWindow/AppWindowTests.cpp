// The application as a user meets it: started as a program of its own on an
// X display, driven with real keys and clicks, and looked at in screenshots
// written to the test's output folder.
#include "AppLaunch.h"
#include "XTestDriver.h"

#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/RichText/RichText.h"
#include "support/EventWait.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLockFile>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace zuvo;
using namespace zuvo::test;

namespace {

const QString kBackupTitle = QStringLiteral("Back Up from Miro");
// The main window is named after the library section it shows: Home is "Boards".
const QString kMainTitle = QStringLiteral("Boards");
// A board's window is named after the board.
const QString kNewBoardTitle = QStringLiteral("Untitled board");

constexpr unsigned long kKeyReturn = 0xff0d;
constexpr unsigned long kKeyBracketLeft = 0x5b;

QString screenshotFolder()
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots/app"));
    QDir().mkpath(folder);
    return folder;
}

QString notesText(const std::vector<BoardItem>& items)
{
    QString text;
    for (const auto& item : items)
        if (item.text)
            text += RichText::plainText(*item.text);
    return text;
}

class AppWindowTest : public ::testing::Test {
protected:
    TempDir dir;
    XTestDriver x;

    QString dataFolder() const { return dir.file("data/Zuvo"); }

    std::unique_ptr<QProcess> launch() { return launchApplication(dir); }

    void screenshot(const QString& name)
    {
        // The picture is for people to look at and nothing is checked on it;
        // the other process tells nothing of its painting, so it gets a while.
        runEventsFor(400);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        const QString path = QDir(screenshotFolder()).filePath(name + ".png");
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }

    std::optional<XTestDriver::TopLevel> waitForWindow(const QString& title)
    {
        std::optional<XTestDriver::TopLevel> found;
        waitUntil([&] { return (found = x.window(title)).has_value(); });
        return found;
    }

    // Clicks into a blank spot of a window (by default its bottom-right
    // area), so that its keys reach it once the application has taken the
    // keyboard focus for it.
    void focus(const XTestDriver::TopLevel& window, std::optional<QPoint> blank = std::nullopt)
    {
        x.click(window.frame.topLeft() + blank.value_or(QPoint(window.frame.width() - 40, window.frame.height() - 30)));
        EXPECT_TRUE(waitUntil([&] { return x.hasInputFocus(window); })) << window.title.toStdString();
    }

    // Gives the other process time to act on the last input where it shows
    // nothing the test can see (a tool chosen, a text editor opened); a later
    // condition wait or the stored board checks the outcome.
    static void pace(int ms) { runEventsFor(ms); }

    // Whether the process has a library whose path holds `part` mapped.
    static bool maps(const QProcess& process, const char* part)
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part);
    }
    static bool mapsWebEngine(const QProcess& process) { return maps(process, "libQt6WebEngine"); }

    bool exits(QProcess& process, int timeoutMs = 10000)
    {
        return waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    }

    std::vector<BoardEntry> storedBoards()
    {
        ModelStoreLibraryRepository rows(makeModelContainer(false, QDir(dataFolder()).filePath("Library.sqlite")));
        return rows.boards();
    }

    // Whether the right half of the window's top band (the share bar with
    // the save status) shows the save status's orange dot. The left half
    // holds the board's icon, whose colour may be orange too.
    bool showsUnsavedDot(const XTestDriver::TopLevel& window)
    {
        const int half = window.frame.width() / 2;
        const QImage band = QGuiApplication::primaryScreen()
                                ->grabWindow(0, window.frame.x() + half, window.frame.y(), half, 80)
                                .toImage();
        int orange = 0;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x) {
                const QColor c = band.pixelColor(x, y);
                orange += c.red() > 235 && c.green() > 125 && c.green() < 175 && c.blue() < 40;
            }
        return orange >= 4;
    }

    QString storedText(const QUuid& id) { return notesText(storedBoard(id).items); }

    // The items of every board on disk, read while the application runs
    // (so no store is opened); a file in the middle of a write counts as none.
    std::vector<BoardItem> itemsOnDisk()
    {
        std::vector<BoardItem> items;
        QDirIterator bundles(QDir(dataFolder()).filePath("Boards"), {"board.json"}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (bundles.hasNext()) {
            QFile file(bundles.next());
            try {
                if (file.open(QIODevice::ReadOnly))
                    for (BoardItem& item : decodeBoard(file.readAll()).items)
                        items.push_back(std::move(item));
            } catch (const std::exception&) {
            }
        }
        return items;
    }

    Board storedBoard(const QUuid& id)
    {
        FileBoardStore store(QDir(dataFolder()).filePath("Boards"));
        QFile file(QDir(store.bundlePath(id)).filePath("board.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return decodeBoard(file.readAll());
    }
};

} // namespace

TEST_F(AppWindowTest, FirstLaunchNewBoardEditAndRestart)
{
    ASSERT_TRUE(x.isReady()) << "needs an X display with XTest";
    auto app = launch();

    // An empty library on a first launch asks for a backup.
    const auto backup = waitForWindow(kBackupTitle);
    ASSERT_TRUE(backup) << "the backup window did not open";
    ASSERT_TRUE(waitForWindow(kMainTitle));
    // The backup window's web pages brought the web engine in.
    EXPECT_TRUE(mapsWebEngine(*app));
    screenshot("1-first-launch-backup-window");

    focus(*backup);
    x.key('w', {"ctrl"});
    ASSERT_TRUE(waitUntil([&] { return !x.window(kBackupTitle); })) << "the backup window stayed";
    screenshot("2-backup-window-closed");

    const auto main = *x.window(kMainTitle);
    focus(main);
    x.key('n', {"ctrl"});
    ASSERT_TRUE(waitForWindow(kNewBoardTitle)) << "no new board opened";
    screenshot("3-new-board");

    // A sticky note: the note tool, a click on the canvas, then text once
    // the note (saved a moment later) is there with its editor open.
    const QPoint canvas = main.frame.topLeft() + QPoint(main.frame.width() * 3 / 5, main.frame.height() / 2);
    x.click(canvas + QPoint(0, -150));
    x.key('n');
    x.click(canvas);
    ASSERT_TRUE(waitUntil([&] { return !itemsOnDisk().empty(); })) << "no note was made";
    x.type("Hello");
    x.click(canvas + QPoint(-200, 200)); // a click beside the note ends the text edit, keeping it
    EXPECT_TRUE(waitUntil([&] { return notesText(itemsOnDisk()) == "Hello"; }))
        << notesText(itemsOnDisk()).toStdString();
    screenshot("4-typed-on-canvas");

    x.key(kKeyBracketLeft, {"ctrl"});
    ASSERT_TRUE(waitUntil([&] { return x.window(kMainTitle) && !x.window(kNewBoardTitle); }))
        << "the library did not come back";
    screenshot("5-back-in-the-library");

    x.key('q', {"ctrl"});
    ASSERT_TRUE(exits(*app)) << "the application did not quit";
    EXPECT_EQ(app->exitCode(), 0) << "(97: the memory checker reported errors, above)";

    const auto boards = storedBoards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].title, "Untitled board");
    const Board board = storedBoard(boards[0].id);
    ASSERT_GE(board.items.size(), 1u);
    EXPECT_EQ(notesText(board.items), "Hello");
    EXPECT_GT(boards[0].modifiedAt, boards[0].createdAt);

    // The next start shows the board and asks for no backup.
    auto again = launch();
    ASSERT_TRUE(waitForWindow(kMainTitle));
    runEventsFor(800); // a bounded wait: the backup window must not follow
    EXPECT_FALSE(x.window(kBackupTitle));
    // The library alone shows no web page, so no web engine is loaded, nor
    // a GL driver for the context its views share.
    EXPECT_FALSE(mapsWebEngine(*again));
    EXPECT_FALSE(maps(*again, "_dri.so"));
    screenshot("6-second-start");
    focus(*x.window(kMainTitle));
    x.key('q', {"ctrl"});
    ASSERT_TRUE(exits(*again));
    EXPECT_EQ(again->exitCode(), 0) << "(97: the memory checker reported errors, above)";
    EXPECT_EQ(storedBoards().size(), 1u);
}

// Text typed into a sticky note is on disk a moment later, with the editor
// still open: a kill then loses nothing, and the save status said so.
TEST_F(AppWindowTest, TypedTextSurvivesAKillWithTheEditorOpen)
{
    ASSERT_TRUE(x.isReady()) << "needs an X display with XTest";
    auto app = launch();
    const auto backup = waitForWindow(kBackupTitle);
    ASSERT_TRUE(backup) << "the backup window did not open";
    focus(*backup);
    x.key('w', {"ctrl"});
    ASSERT_TRUE(waitUntil([&] { return !x.window(kBackupTitle); }));

    const auto main = *x.window(kMainTitle);
    focus(main);
    x.key('n', {"ctrl"});
    ASSERT_TRUE(waitForWindow(kNewBoardTitle)) << "no new board opened";
    const QPoint canvas = main.frame.topLeft() + QPoint(main.frame.width() * 3 / 5, main.frame.height() / 2);
    x.click(canvas + QPoint(0, -150));
    x.key('n');
    pace(100);
    x.click(canvas);
    // The new note is saved a moment later; its editor stays open.
    ASSERT_TRUE(waitUntil([&] { return !showsUnsavedDot(main); })) << "unsaved before anything was typed";

    x.type("Kept");
    // The dot appears once the keys arrive and stays for about a second.
    const bool unsavedWhileTyping = waitUntil([&] { return showsUnsavedDot(main); }, 3000);
    screenshot("9-typing-into-a-note");
    // The autosave writes the text about a second after the last keystroke.
    const bool savedAfterTyping = waitUntil([&] { return !showsUnsavedDot(main); });
    screenshot("10-after-typing");
    EXPECT_TRUE(unsavedWhileTyping) << "the save status showed nothing while the text was unsaved";
    EXPECT_TRUE(savedAfterTyping) << "the save status still showed unsaved changes";

    app->kill(); // SIGKILL, with the editor open
    ASSERT_TRUE(exits(*app));

    // The next start finds the text in the board.
    auto again = launch();
    ASSERT_TRUE(waitForWindow(kMainTitle));
    const auto boards = storedBoards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(storedText(boards[0].id), "Kept");
    focus(*x.window(kMainTitle));
    x.key('q', {"ctrl"});
    ASSERT_TRUE(exits(*again));
}

TEST_F(AppWindowTest, QuittingWithTheBackupWindowOpenTearsTheWebPagesDownFirst)
{
    ASSERT_TRUE(x.isReady());
    auto app = launch();
    const auto backup = waitForWindow(kBackupTitle);
    ASSERT_TRUE(backup) << "the backup window did not open";
    pace(1500); // its web view has started
    focus(*backup);
    x.key('q', {"ctrl"});
    ASSERT_TRUE(exits(*app));
    EXPECT_EQ(app->exitCode(), 0);
    // The web engine complains when its profile goes while a page still lives.
    const QString log = QString::fromLocal8Bit(app->readAllStandardError());
    EXPECT_FALSE(log.contains("Release of profile requested")) << log.toStdString();
}

TEST_F(AppWindowTest, ASecondStartRaisesTheFirstAndLeavesTheStoreAlone)
{
    ASSERT_TRUE(x.isReady());
    // A lock left by a process that is gone is taken over.
    QDir().mkpath(dataFolder());
    QFile stale(QDir(dataFolder()).filePath("Zuvo.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999\nzuvo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();

    auto first = launch();
    ASSERT_TRUE(waitForWindow(kMainTitle)) << "a stale lock kept the application from starting";
    auto second = launch();
    ASSERT_TRUE(exits(*second));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    int mains = 0;
    for (const auto& top : x.topLevels())
        mains += top.viewable && top.title == kMainTitle;
    EXPECT_EQ(mains, 1);
    screenshot("7-second-start-raised-the-first");
    focus(*x.window(kMainTitle));
    x.key('q', {"ctrl"});
    ASSERT_TRUE(exits(*first));
}

TEST_F(AppWindowTest, AStoreThatCannotBeOpenedIsReportedAndLeftAlone)
{
    ASSERT_TRUE(x.isReady());
    QDir().mkpath(dataFolder());
    const QString storePath = QDir(dataFolder()).filePath("Library.sqlite");
    const QByteArray garbage("this is not a library store, and must stay exactly as it is\n");
    QFile store(storePath);
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write(garbage);
    store.close();

    auto app = launch();
    const auto dialog = waitForWindow(QStringLiteral("Zuvo"));
    ASSERT_TRUE(dialog) << "no dialog";
    screenshot("8-store-cannot-be-opened");
    // The lower left corner: in the lower right is the OK button, which a
    // click would press, ending the program before its focus could be seen.
    focus(*dialog, QPoint(12, dialog->frame.height() - 12));
    x.key(kKeyReturn);
    ASSERT_TRUE(exits(*app));
    EXPECT_EQ(app->exitCode(), 1);
    const QString report = QString::fromLocal8Bit(app->readAllStandardError());
    EXPECT_TRUE(report.contains("Failed to create ModelContainer: ")) << report.toStdString();
    EXPECT_TRUE(report.contains(storePath)) << report.toStdString();
    QFile reread(storePath);
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    EXPECT_EQ(reread.readAll(), garbage);
    EXPECT_FALSE(QFileInfo::exists(QDir(dataFolder()).filePath("Boards")));
}
