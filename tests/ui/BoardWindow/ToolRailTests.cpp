// The tool rail and the zoom bar drive the window's canvas controller and,
// through it, the canvas view.
#include "ui/BoardWindow/Text/BoardWindowText.h"
#include "ui/BoardWindow/Tools/CanvasToolRail.h"
#include "ui/BoardWindow/Tools/CanvasZoomBar.h"
#include "ui/BoardWindow/Tools/ShapeOption.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "support/BoardBuilders.h"
#include "ui/Canvas/BoardCanvasHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// Two notes with the ids 1 and 2, set apart in both directions. The undo test moves note 1, and
// the fit test needs the area that holds both.
std::unique_ptr<BoardDocument> twoNotes()
{
    Board board;
    board.items.push_back(test::noteAt(1, 0, 0));
    board.items.push_back(test::noteAt(2, 400, 300));
    return std::make_unique<BoardDocument>(std::move(board), std::nullopt, BoardDocument::Writer{});
}

// One controller is shared by the canvas, the rail and the zoom bar. The tests act on one of them,
// or on the controller, and look for the effect on the others.
class ToolRailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = twoNotes();
        window.resize(1000, 700);
        // The host is needed only to make the view. It ends with this method, while the view lives
        // on as a child of the window.
        BoardCanvasHost host;
        host.document = document.get();
        host.controller = &controller;
        canvas = host.makeView(&window);
        // The size is set before the first render, and it is the 1000 by 700 that the fit test
        // calculates with.
        canvas->resize(1000, 700);
        canvas->render();
        rail = new CanvasToolRail(controller, &window);
        rail->setDocument(document.get());
        rail->move(0, 100);
        zoomBar = new CanvasZoomBar(controller, &window);
    }

    // Runs the events after the click as well, because some effects arrive a turn later, such as
    // the enabled state of the undo and redo buttons.
    void click(QToolButton* button)
    {
        button->click();
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: first the controller, then the window with the
    // canvas, rail and zoom bar, then the document. The document must therefore stay first, and
    // the widgets must cope with a controller that is already gone.
    std::unique_ptr<BoardDocument> document;
    QWidget window;
    CanvasController controller;
    BoardCanvasView* canvas = nullptr;
    CanvasToolRail* rail = nullptr;
    CanvasZoomBar* zoomBar = nullptr;
};

} // namespace

TEST_F(ToolRailTest, EachToolButtonSelectsItsToolAndShowsItSelected)
{
    // Select stands last, after shape, so that its click is a real change of tool as well.
    const std::pair<CanvasTool, const char*> expected[] = {
        {CanvasTool::frame, "Frame (F)"}, {CanvasTool::sticker, "Sticky note (N)"},
        {CanvasTool::text, "Text (T)"},   {CanvasTool::connector, "Connector (L)"},
        {CanvasTool::shape, "Shape (S)"}, {CanvasTool::select, "Select (V)"},
    };
    for (const auto& [tool, help] : expected) {
        QToolButton* button = rail->toolButton(tool);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(help));
        EXPECT_EQ(button->accessibleName(), canvasToolTitle(tool));
        click(button);
        EXPECT_EQ(controller.tool(), tool);
        EXPECT_EQ(canvas->currentTool(), tool);
        // Goes through all the tools and not just the clicked one, so a button left checked from
        // the previous round fails the test.
        for (CanvasTool other : allCanvasTools())
            EXPECT_EQ(rail->toolButton(other)->isChecked(), other == tool) << int(other);
    }
    // A tool chosen on the canvas shows in the rail too.
    controller.setTool(CanvasTool::text);
    EXPECT_TRUE(rail->toolButton(CanvasTool::text)->isChecked());
    // Clicking the current tool keeps it selected.
    click(rail->toolButton(CanvasTool::text));
    // A checkable button on its own would switch off at the second click; the rail has to keep it
    // in step with the controller's tool.
    EXPECT_TRUE(rail->toolButton(CanvasTool::text)->isChecked());
}

TEST_F(ToolRailTest, ShapeButtonTogglesThePickerAndEachShapeSelectsTheShapeTool)
{
    click(rail->toolButton(CanvasTool::shape));
    EXPECT_TRUE(rail->showsShapes());
    EXPECT_FALSE(rail->shapePicker()->isHidden());
    // The picker sits beside the rail, to the right of the Shape button.
    const QRect shapeButton(rail->toolButton(CanvasTool::shape)->mapTo(&window, QPoint(0, 0)), QSize(36, 36));
    // The button's corner is mapped into the window, so that it can be compared with the picker's
    // geometry in the same coordinates.
    EXPECT_GT(rail->shapePicker()->geometry().center().x(), shapeButton.right());
    click(rail->toolButton(CanvasTool::shape));
    EXPECT_FALSE(rail->showsShapes());
    // The second click closes the picker only; the shape tool stays chosen.
    EXPECT_EQ(controller.tool(), CanvasTool::shape);

    for (const ShapeOption& option : shapeOptions) {
        // Going back to select makes each round open the picker from another tool, with the picker
        // closed.
        controller.setTool(CanvasTool::select);
        click(rail->toolButton(CanvasTool::shape));
        ASSERT_TRUE(rail->showsShapes());
        click(rail->shapeButton(option.kind));
        EXPECT_EQ(controller.shape(), option.kind) << option.title;
        EXPECT_EQ(controller.tool(), CanvasTool::shape);
        EXPECT_FALSE(rail->showsShapes());
        EXPECT_TRUE(rail->shapeButton(option.kind)->isChecked());
        EXPECT_EQ(rail->shapeButton(option.kind)->toolTip(), QString::fromUtf8(option.title));
    }
    // The picker offers only the kinds in shapeOptions, and shapeButton() answers null for another
    // kind.
    EXPECT_EQ(rail->shapeButton(ShapeKind::triangle), nullptr);
}

TEST_F(ToolRailTest, ThePickerClosesWhenAnotherToolIsChosenAnywhere)
{
    click(rail->toolButton(CanvasTool::shape));
    ASSERT_TRUE(rail->showsShapes());
    controller.setTool(CanvasTool::select); // the select key on the canvas
    // No events are run in between, so the picker has to close within the controller's change of
    // tool.
    EXPECT_FALSE(rail->showsShapes());
    EXPECT_TRUE(rail->shapePicker()->isHidden());

    click(rail->toolButton(CanvasTool::shape));
    click(rail->toolButton(CanvasTool::frame));
    EXPECT_FALSE(rail->showsShapes());
    // Choosing the current shape again still lands on the shape tool and closes.
    click(rail->toolButton(CanvasTool::shape));
    // The shape and the tool are both the current ones already, so closing has to follow from the
    // click itself and cannot wait for a change in the controller.
    click(rail->shapeButton(controller.shape()));
    EXPECT_EQ(controller.tool(), CanvasTool::shape);
    EXPECT_FALSE(rail->showsShapes());
}

TEST_F(ToolRailTest, UndoAndRedoFollowTheHistory)
{
    EXPECT_EQ(rail->undoButton()->toolTip(), QStringLiteral("Undo (Ctrl+Z)"));
    EXPECT_EQ(rail->redoButton()->toolTip(), QStringLiteral("Redo (Ctrl+Shift+Z)"));
    EXPECT_FALSE(rail->undoButton()->isEnabled());
    EXPECT_FALSE(rail->redoButton()->isEnabled());
    // The edit goes straight to the document, past the rail and the canvas. The rail learns of it
    // through the document, once events have run.
    ASSERT_TRUE(document->moveItems({1}, false, Point{10, 0}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(rail->undoButton()->isEnabled());
    EXPECT_FALSE(rail->redoButton()->isEnabled());
    click(rail->undoButton());
    // There was a single step in the history, so undoing it puts note 1 back where it started,
    // empties undo and fills redo.
    EXPECT_EQ(document->item(1)->position, test::noteAt(1, 0, 0).position);
    EXPECT_FALSE(rail->undoButton()->isEnabled());
    EXPECT_TRUE(rail->redoButton()->isEnabled());
    click(rail->redoButton());
    EXPECT_TRUE(rail->undoButton()->isEnabled());
    // There is still a step to undo at this point, so the button goes off because the document was
    // taken away.
    rail->setDocument(nullptr);
    EXPECT_FALSE(rail->undoButton()->isEnabled());
}

TEST_F(ToolRailTest, ZoomPresetsLandOnTheirZoom)
{
    // The loop below indexes the actions, the titles and the presets with the same number, so the
    // count is settled first and all three must keep the same order.
    ASSERT_EQ(zoomBar->presetMenu()->actions().size(), 6);
    const QStringList titles = {"10%", "25%", "50%", "100%", "200%", "400%"};
    for (int i = 0; i < 6; ++i) {
        QAction* action = zoomBar->presetMenu()->actions()[i];
        EXPECT_EQ(action->text(), titles[i]);
        action->trigger();
        // The zoom is a floating point result, hence a small tolerance instead of equality.
        EXPECT_NEAR(canvas->viewport().zoom, CanvasZoomBar::presets[std::size_t(i)], 1e-9);
    }
}

TEST_F(ToolRailTest, ZoomInOutAndFitReachTheCanvas)
{
    EXPECT_EQ(zoomBar->zoomOutButton()->toolTip(), QString::fromUtf8("Zoom out (Ctrl+\u2212)"));
    EXPECT_EQ(zoomBar->zoomInButton()->toolTip(), QStringLiteral("Zoom in (Ctrl++)"));
    EXPECT_EQ(zoomBar->fitButton()->toolTip(), QStringLiteral("Zoom to fit (Ctrl+0)"));
    // From 1, one step in gives 1 × 1.25 = 1.25. Two steps out then give 1.25 / 1.25 = 1 and 1 /
    // 1.25 = 0.8.
    zoomBar->presetMenu()->actions()[3]->trigger(); // 100 %
    zoomBar->zoomInButton()->click();
    EXPECT_NEAR(canvas->viewport().zoom, 1.25, 1e-9);
    zoomBar->zoomOutButton()->click();
    zoomBar->zoomOutButton()->click();
    EXPECT_NEAR(canvas->viewport().zoom, 0.8, 1e-9);
    // Zoom in from 9 is held at the canvas's largest zoom.
    canvas->zoom(9 / canvas->viewport().zoom);
    // The call above takes a factor, not a zoom: 9 / 0.8 = 11.25 brings 0.8 to 9. A full step in
    // would give 9 × 1.25 = 11.25, so the zoom stops at 10.
    zoomBar->zoomInButton()->click();
    EXPECT_NEAR(canvas->viewport().zoom, 10, 1e-9);

    zoomBar->fitButton()->click();
    // Both notes (0…100 and 400…500 wide) fit into the view with 48 of margin.
    const Viewport fitted = canvas->viewport();
    // The second note starts at 400, 300 and is 100 on each side, so the area holding both is 500
    // by 400. The expected zoom comes from the same fit function, with the view's size.
    EXPECT_NEAR(fitted.zoom, Viewport::fit(Rect{0, 0, 500, 400}, Size{1000, 700}, 48).zoom, 1e-6);
}

TEST_F(ToolRailTest, TheZoomLabelFollowsTheControllersStatistics)
{
    // The last two cases lie halfway between whole percents and go to the even one: 12.5 becomes
    // 12 and 13.5 becomes 14.
    const std::pair<double, const char*> cases[] = {{1, "100%"},    {0.25, "25%"},  {0.8, "80%"},  {1.5625, "156%"},
                                                    {10, "1,000%"}, {0.125, "12%"}, {0.135, "14%"}};
    for (const auto& [zoom, text] : cases) {
        // Starts from the current statistics and changes only the zoom, so the label has nothing
        // else to react to.
        CanvasStats stats = controller.stats();
        stats.zoom = zoom;
        controller.setStats(stats);
        // The label uses the default locale, so it is compared with the formatter's own result.
        // The literal texts are checked under a fixed locale and hold on every machine.
        EXPECT_EQ(zoomBar->levelButton()->text(), BoardWindowText::percent(zoom));
        EXPECT_EQ(BoardWindowText::percent(zoom, "en_US"), QString::fromUtf8(text)) << zoom;
    }
}

// With no view linked to the controller, zooming, fitting and choosing a preset must be harmless,
// and the label stays at the percentage for a zoom of 1.
TEST(ZoomBarWithoutCanvasTest, EveryControlDoesNothingWithoutAView)
{
    CanvasController controller;
    CanvasZoomBar bar(controller);
    bar.zoomInButton()->click();
    bar.fitButton()->click();
    bar.presetMenu()->actions()[0]->trigger();
    EXPECT_EQ(controller.view(), nullptr);
    EXPECT_EQ(bar.levelButton()->text(), BoardWindowText::percent(1));
}

// The locale decides only how digits are grouped, so 1234 is "1,234" in en_US and "1.234" in
// de_DE; the words stay English.
TEST(BoardWindowTextTest, CountsAndPluralsFollowTheLocale)
{
    EXPECT_EQ(BoardWindowText::groupedInteger(1234, "en_US"), QStringLiteral("1,234"));
    EXPECT_EQ(BoardWindowText::groupedInteger(1234, "de_DE"), QStringLiteral("1.234"));
    EXPECT_EQ(BoardWindowText::boardCount(1, "en_US"), QStringLiteral("1 board"));
    EXPECT_EQ(BoardWindowText::boardCount(0, "en_US"), QStringLiteral("0 boards"));
    EXPECT_EQ(BoardWindowText::boardCount(7, "en_US"), QStringLiteral("7 boards"));
    // English words agree as English does, whatever the locale's own plural rules.
    EXPECT_EQ(BoardWindowText::boardCount(0, "fr_FR"), QStringLiteral("0 boards"));
    EXPECT_EQ(BoardWindowText::boardCount(1, "fr_FR"), QStringLiteral("1 board"));
    EXPECT_EQ(BoardWindowText::boardCount(1234, "de_DE"), QStringLiteral("1.234 boards"));
    // French counts 0 as singular, so following the locale's plural rule would give "0 card" here.
    EXPECT_EQ(BoardWindowText::cardCount(0, "fr_FR"), QStringLiteral("0 cards"));
}

TEST(BoardWindowTextTest, AKanbanColumnReadsItsCardsInTheFormTheCountTakes)
{
    // 21 is in the table because some languages use the singular form for it, while English does
    // not. The "C" locale has to give the same English words.
    const struct {
        long long cards;
        const char* locale;
        const char* label;
    } cases[] = {
        {1, "en_US", "Plan, 1 card"},    {0, "en_US", "Plan, 0 cards"},        {3, "en_US", "Plan, 3 cards"},
        {21, "en_US", "Plan, 21 cards"}, {1234, "en_US", "Plan, 1,234 cards"}, {1, "C", "Plan, 1 card"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardWindowText::kanbanColumnLabel(QStringLiteral("Plan"), c.cards, QString::fromLatin1(c.locale)),
                  QString::fromUtf8(c.label))
            << c.cards << " " << c.locale;
}
