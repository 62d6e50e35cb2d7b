#pragma once
// The tool rail at the canvas's leading edge: one panel of the six canvas
// tools (the current one shown selected), with a picker of shape kinds that
// opens beside the Shape button, and below it a panel with Undo and Redo,
// enabled while the document's history allows them. Everything goes through
// the window's canvas controller.
#include "core/BoardWindow/Canvas/CanvasTool.h"
#include "core/Model/Style/StyleEnums.h"

#include <QPointer>
#include "ui/Style/MousePassThrough.h"

#include <QWidget>

#include <array>

class QToolButton;

namespace zuvo {

class BoardDocument;
class CanvasController;
class FloatingPanel;

class CanvasToolRail final : public QWidget {
    Q_OBJECT

public:
    // The picker is placed in `parent` beside the rail, so it may hang out of it.
    CanvasToolRail(CanvasController& controller, QWidget* parent);
    ~CanvasToolRail() override;

    // The document whose history enables Undo and Redo (none disables both).
    void setDocument(BoardDocument* document);

    bool showsShapes() const { return showsShapes_; }
    void setShowsShapes(bool shows);

    QToolButton* toolButton(CanvasTool tool) const;
    QToolButton* shapeButton(ShapeKind kind) const;
    QToolButton* undoButton() const { return undo_; }
    QToolButton* redoButton() const { return redo_; }
    QWidget* shapePicker() const;

    // Help text of a tool button: "Select (V)".
    static QString toolHelpText(CanvasTool tool);

protected:
    // The rail shows nothing of its own between and around its two panels:
    // mouse input there goes to the canvas under it.
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void chooseTool(CanvasTool tool);
    void chooseShape(ShapeKind kind);
    void showTool();
    void showShape();
    void showHistory();
    void placePicker();

    CanvasController& controller_;
    QPointer<BoardDocument> document_;
    bool showsShapes_ = false;
    FloatingPanel* tools_ = nullptr;
    FloatingPanel* history_ = nullptr;
    QPointer<FloatingPanel> picker_;
    std::array<QToolButton*, 6> toolButtons_{};
    std::array<QToolButton*, 6> shapeButtons_{};
    QToolButton* undo_ = nullptr;
    QToolButton* redo_ = nullptr;
    MousePassThrough passThrough_;
};

} // namespace zuvo
