// The board editor in a real window on the fixture board, in canvas, table and
// kanban mode and with the find bar open; each state is written as a
// screenshot to <build>/screenshots for a person to look at.
#include "ui/BoardWindow/Editor/BoardEditorView.h"

#include "ui/BoardWindow/EditorFixture.h"
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "ui/BoardWindow/Overview/BoardKanbanView.h"
#include "ui/BoardWindow/Overview/KanbanBoardCanvas.h"
#include "ui/BoardWindow/Sidebar/BoardSidebarView.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::bwtest;

namespace {

// Makes the folder beside the program's own if it is missing; mkpath() also succeeds when it
// already exists. The name comes without its ending, so "editor-canvas" becomes
// "editor-canvas.png".
QString screenshotPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(name + QStringLiteral(".png"));
}

// A real window with the sidebar and the editor side by side, over one library with its board
// already open when both are built.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        id = fixture.addFixtureBoard();
        fixture.library->open(id);
        window.resize(1500, 900);
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        sidebar = new BoardSidebarView(*fixture.library, &window);
        sidebar->setFixedWidth(240);
        editor = new BoardEditorView(*fixture.library, &window);
        row->addWidget(sidebar);
        // Only the editor stretches: of the window's 1500 it gets what the sidebar's fixed 240
        // leaves, which is 1260.
        row->addWidget(editor, 1);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    // Handling one event can post others, and some work needs time to pass, so events are run in
    // five rounds with a wait of 30 ms after each, at least 150 ms in all.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(30);
        }
    }

    // Grabs the whole window, so a rectangle of the editor must be moved by the editor's place in
    // the window before it is looked up in the image.
    QImage shoot(const QString& name)
    {
        settle();
        const QImage image = window.grab().toImage();
        EXPECT_TRUE(image.save(screenshotPath(name)));
        return image;
    }

    LibraryFixture fixture;
    QUuid id;
    QWidget window;
    BoardSidebarView* sidebar = nullptr;
    BoardEditorView* editor = nullptr;
};

// Whether the rectangle (in the editor) holds a colour near `colour`.
bool holdsColour(const QImage& image, const QRect& rect, QColor colour)
{
    // Looks at every second pixel in both directions, which is enough for areas of more than a
    // pixel. Each channel may differ by up to 11, so for a blue of 177 the values 166 to 188 count
    // as near. The rectangle has to lie within the image.
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 12 && std::abs(c.green() - colour.green()) < 12
                && std::abs(c.blue() - colour.blue()) < 12)
                return true;
        }
    return false;
}

} // namespace

TEST_F(EditorWindowTest, CanvasTableKanbanAndFindScreenshots)
{
    CanvasController& controller = editor->controller();
    ASSERT_NE(editor->canvas(), nullptr);
    const QImage canvas = shoot(QStringLiteral("editor-canvas"));
    const QPoint offset = editor->mapTo(&window, QPoint(0, 0));
    // A yellow sticky note of the board shows on the canvas.
    EXPECT_TRUE(holdsColour(canvas, editor->rect().translated(offset), QColor(0xff, 0xf9, 0xb1)));

    controller.overview().setMode(BoardViewMode::table);
    const QImage table = shoot(QStringLiteral("editor-table"));
    // Samples a part of the editor well below its top edge, where the canvas's note colour must be
    // gone once the table has taken its place.
    EXPECT_FALSE(holdsColour(table, QRect(offset + QPoint(100, 300), QSize(600, 300)), QColor(0xff, 0xf9, 0xb1)));

    controller.overview().setMode(BoardViewMode::kanban);
    const QImage kanban = shoot(QStringLiteral("editor-kanban"));
    // Read only after the screenshot, since the number of painted cards exists only once the board
    // has been painted.
    auto* board = editor->overview()->kanban()->board();
    ASSERT_FALSE(board->columns().empty());
    EXPECT_GT(board->lastPaintedCards(), 0u);

    controller.overview().setMode(BoardViewMode::canvas);
    controller.presentFind(*editor->canvas()->document());
    ASSERT_NE(editor->findBar(), nullptr);
    // The text is typed as keys, so it takes the same way as a user's input. The matches are read
    // after the screenshot, whose settling gives the search time to run.
    QTest::keyClicks(editor->findBar()->field(), "board");
    const QImage find = shoot(QStringLiteral("editor-find"));
    EXPECT_FALSE(controller.find().matches().empty());
    EXPECT_TRUE(editor->findBar()->isVisible());

    // The find bar is closed first, so that the next picture shows the shape picker without it.
    controller.find().close();
    editor->toolRail()->toolButton(CanvasTool::shape)->click();
    ASSERT_TRUE(editor->toolRail()->showsShapes());
    shoot(QStringLiteral("editor-shapes"));
    // The picker hangs beside the rail, fully inside the editor.
    const QRect picker = editor->toolRail()->shapePicker()->geometry();
    EXPECT_GT(picker.left(), editor->toolRail()->geometry().left());
    EXPECT_TRUE(editor->rect().contains(picker));
    // Choosing another tool closes the picker before the window is made narrow.
    editor->toolRail()->toolButton(CanvasTool::select)->click();

    // The editor is told of the hidden sidebar separately from hiding it, as the two widgets do
    // not know each other here. The editor then has the full 560 to itself, which is narrow enough
    // for the compact switcher.
    editor->setSidebarHidden(true);
    sidebar->hide();
    window.resize(560, 760);
    shoot(QStringLiteral("editor-narrow"));
    EXPECT_TRUE(editor->viewSwitcher()->isCompact());
}
