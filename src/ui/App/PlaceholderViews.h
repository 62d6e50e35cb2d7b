#pragma once
// Plain stand-ins for the board faces of the main window (board sidebar and
// board editor), used where the board window's own views are not built into
// this program. They list the sibling boards as plain text and host the
// canvas, with the same view model behind them.
#include <QWidget>

#include <memory>

class QListWidget;

namespace zuvo {

class BoardCanvasView;
struct BoardCanvasHost;
class CanvasController;
class LibraryViewModel;
class TextFormatState;

class PlaceholderBoardSidebar final : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderBoardSidebar(LibraryViewModel& library, QWidget* parent = nullptr);

private:
    void refresh();
    LibraryViewModel& library_;
    QListWidget* list_ = nullptr;
};

class PlaceholderBoardEditor final : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderBoardEditor(LibraryViewModel& library, QWidget* parent = nullptr);
    ~PlaceholderBoardEditor() override;
    CanvasController& controller() const { return *controller_; }
    BoardCanvasView* canvas() const { return canvas_; }

private:
    void refresh();
    LibraryViewModel& library_;
    std::unique_ptr<CanvasController> controller_;
    std::unique_ptr<TextFormatState> formatState_;
    std::unique_ptr<BoardCanvasHost> host_;
    BoardCanvasView* canvas_ = nullptr;
};

} // namespace zuvo
