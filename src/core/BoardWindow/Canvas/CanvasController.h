#pragma once
// The state one open board's window shares with its canvas: the canvas's last
// statistics, the tool and shape that creation uses, the board's find and
// overview models, and a weak link to the canvas view through which undo, redo,
// tool changes and find results reach it. Main thread only; every observed
// property signals only a real change.
#include "core/BoardWindow/Find/BoardFindViewModel.h"
#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"
#include "core/BoardWindow/Canvas/CanvasStats.h"
#include "core/BoardWindow/Canvas/CanvasTool.h"
#include "core/Model/Style/StyleEnums.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace zuvo {

class BoardDocument;
class CanvasViewLink;

class CanvasController : public QObject {
    Q_OBJECT

public:
    explicit CanvasController(QObject* parent = nullptr);
    ~CanvasController() override;

    const CanvasStats& stats() const { return stats_; }
    // Stores the value; signals only when a field differs (a zoom that is not a
    // number always does).
    void setStats(const CanvasStats& stats);

    ShapeKind shape() const { return shape_; }
    void setShape(ShapeKind shape);

    CanvasTool tool() const { return tool_; }
    // Stores and signals a different tool; then, whatever the value, hands the
    // keyboard back to the canvas (ending an open text edit for any tool but
    // select, refreshing the cursor, focusing the view).
    void setTool(CanvasTool tool);

    // Made with the controller and never replaced.
    BoardFindViewModel& find() { return find_; }
    const BoardFindViewModel& find() const { return find_; }
    BoardOverviewViewModel& overview() { return overview_; }
    const BoardOverviewViewModel& overview() const { return overview_; }

    // The canvas view, or null before one is linked and after it is gone.
    CanvasViewLink* view() const;
    void setView(CanvasViewLink* view);
    // Closes find and sends its later results to the view linked now, as long
    // as that view lives. Called right after a new view is linked.
    void attachFindResults();

    // How the board window keeps the controller in step (CanvasController+Window.cpp).

    // The shown document's revision changed: an open find searches again
    // keeping its current match, then the overview refreshes.
    void documentRevisionChanged();
    // The overview's mode changed: leaving the canvas commits an open text edit,
    // closes find and returns to the select tool.
    void overviewModeChanged();
    // Another board was opened in the window: select tool, find closed,
    // overview reset (canvas mode, nothing attached).
    void openBoardChanged();
    // "Find on Board": commits an open text edit, shows the canvas and presents find.
    void presentFind(BoardDocument& document);
    // The find bar's close: closes find and hands the keyboard back to the canvas.
    void closeFind();
    // Shows the item on the canvas: canvas mode, the item alone selected,
    // panned and zoomed to it and redrawn (only the mode without a view).
    void revealItem(std::int64_t id);

    // Runs the operation on the view's document and redraws; nothing without a
    // view or a document.
    void performOnDocument(const std::function<void(BoardDocument&)>& operation);
    void undo();
    void redo();

signals:
    void statsChanged();
    void shapeChanged();
    void toolChanged();

private:
    CanvasStats stats_;
    ShapeKind shape_ = ShapeKind::rectangle;
    CanvasTool tool_ = CanvasTool::select;
    BoardFindViewModel find_;
    BoardOverviewViewModel overview_;
    QPointer<QObject> viewObject_;
    CanvasViewLink* view_ = nullptr;
};

} // namespace zuvo
