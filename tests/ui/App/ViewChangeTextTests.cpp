// Whatever moves the board's view while a note's text is being edited (the
// zoom bar, the menus, the wheel, showing an item, find, the sidebar, the
// window's size) writes the typed text into the board first.
#include "AppTestFixture.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "core/Model/RichText/RichText.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/BoardWindow/Sidebar/BoardSidebarView.h"
#include "ui/BoardWindow/Tools/CanvasZoomBar.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasMenuActions.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include <QMenu>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// The note being edited and the far one that "Show on Canvas" goes to. Both contain the searched
// word.
constexpr std::int64_t editedID = 1;
constexpr std::int64_t otherID = 2;

// What a road may act on. These are references into the running test, valid only while the window
// and its board stay open.
struct Parts {
    MainWindow& main;
    AppCommands& commands;
    BoardEditorView& editor;
    BoardCanvasView& canvas;
};

struct Road {
    const char* name;
    std::function<void(Parts&)> move;
};

// Sends one notch of the wheel, 120 units of angle and no pixel distance, at a fixed point of the
// canvas. The modifiers decide which of the two wheel roads is taken.
void wheel(BoardCanvasView& canvas, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(200, 200);
    QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    // Delivered before the call returns, so the event can live on the stack; a posted event would
    // have to be allocated and handed over to Qt.
    QCoreApplication::sendEvent(&canvas, &event);
}

// Each entry must change the canvas's viewport or its size from the common starting view, or the
// test reports that it moved nothing.
const Road roads[] = {
    {"the zoom bar's Zoom to fit", [](Parts& p) { p.editor.zoomBar()->fitButton()->click(); }},
    {"the zoom bar's Zoom in", [](Parts& p) { p.editor.zoomBar()->zoomInButton()->click(); }},
    {"the zoom bar's Zoom out", [](Parts& p) { p.editor.zoomBar()->zoomOutButton()->click(); }},
    {"a zoom preset", [](Parts& p) { p.editor.zoomBar()->presetMenu()->actions().last()->trigger(); }},
    {"the menu's Zoom to Fit", [](Parts& p) { p.canvas.performMenuAction(MenuCommand::zoomToFit); }},
    {"the menu's Zoom In", [](Parts& p) { p.canvas.performMenuAction(MenuCommand::zoomIn); }},
    {"the wheel", [](Parts& p) { wheel(p.canvas, Qt::NoModifier); }},
    {"Ctrl and the wheel", [](Parts& p) { wheel(p.canvas, Qt::ControlModifier); }},
    {"Show on Canvas", [](Parts& p) { p.editor.revealItem(otherID); }},
    {"find's next match",
     [](Parts& p) {
         // Find has two matches, so two steps pass over both notes, the far one included,
         // whichever was current before.
         p.commands.findNext->trigger();
         p.commands.findNext->trigger();
     }},
    {"the sidebar's hide button",
     [](Parts& p) {
         // Null if the library's sidebar were showing. The assertion then leaves only this lambda,
         // and the caller sees a road that moved nothing.
         auto* sidebar = qobject_cast<BoardSidebarView*>(p.main.rootView().sidebar());
         ASSERT_NE(sidebar, nullptr);
         sidebar->hideButton()->click();
     }},
    // Smaller, not larger: in its first moments the window shrinks itself
    // into the screen again, which would undo a size beyond the screen.
    {"a window resize", [](Parts& p) { p.main.resize(p.main.size() - QSize(120, 80)); }},
};

} // namespace

TEST_F(AppTest, EveryRoadThatMovesTheViewWritesTheTypedTextFirst)
{
    main->resize(1200, 800);
    main->show();
    QApplication::setActiveWindow(main.get());
    library().createBoard();
    settle();
    BoardDocument* document = library().viewer().state().document;
    ASSERT_NE(document, nullptr);
    BoardItem edited = noteAt(editedID, 0, 0);
    edited.text = QStringLiteral("<p>Plan</p>");
    // Far outside the starting view: from -100 at scale 1, a window 1200 by 800 reaches at most
    // 1100 across and 700 down.
    BoardItem other = noteAt(otherID, 3000, 2000);
    other.text = QStringLiteral("<p>Plan far away</p>");
    document->insertItem(edited);
    document->insertItem(other);
    auto* editor = qobject_cast<BoardEditorView*>(main->rootView().detail());
    ASSERT_NE(editor, nullptr);
    settle();
    ASSERT_NE(editor->canvas(), nullptr);
    BoardCanvasView& canvas = *editor->canvas();
    Parts parts{*main, *commands, *editor, canvas};
    // Find is open on both notes, so that its next match moves the view.
    commands->find->trigger();
    main->rootView().canvasController()->find().setQuery(QStringLiteral("Plan"));
    settle();

    // The note is not reset between roads, so its text grows by one mark each time: "Plan!" after
    // the first road, "Plan!!!" after the third.
    QString typed;
    for (const Road& road : roads) {
        // Every road starts from the same view. Otherwise a second zoom to fit, for one, could
        // find the view already fitted and move nothing. It is set before the editor opens, so
        // that only the road moves the view during the edit.
        canvas.setViewport(Viewport{{-100, -100}, 1});
        canvas.render();
        canvas.beginTextEditing(editedID);
        ASSERT_NE(canvas.textEditor(), nullptr) << road.name;
        canvas.textEditor()->setFocus();
        typed += QLatin1Char('!');
        QTest::keyClicks(canvas.textEditor(), QStringLiteral("!"));
        // Taken after the typing, so that only the road's own effect is compared. The size counts
        // too, since hiding the sidebar or resizing the window may leave the viewport as it was.
        const Viewport before = canvas.viewport();
        const QSize sizeBefore = canvas.size();
        road.move(parts);
        settle();
        EXPECT_TRUE(canvas.viewport() != before || canvas.size() != sizeBefore) << road.name << " moved nothing";
        EXPECT_EQ(canvas.textEditor(), nullptr) << road.name;
        // A closed editor alone could mean that the text was dropped, so the document is read as
        // well. It stores markup, which is reduced to plain text for the comparison.
        EXPECT_EQ(RichText::plainText(*document->item(editedID)->text).toStdString(),
                  (QStringLiteral("Plan") + typed).toStdString())
            << road.name;
        // Closes an editor that a failing road left open, so that the next road starts clean.
        // After a passing road there is no editor, and the call must accept that.
        canvas.endTextEditing(true);
    }
}
