#pragma once
// Plain stand-ins for the four faces of the main window (library sidebar,
// boards pane, board sidebar, board editor), used where the real views are not
// built into this program. They show the library's lists as plain text and
// host the canvas, with the same view model behind them.
#include <QWidget>

#include <memory>

class QLineEdit;
class QListWidget;

namespace zuvo {

class BoardCanvasView;
struct BoardCanvasHost;
class CanvasController;
class LibraryViewModel;
class TextFormatState;

class PlaceholderLibrarySidebar final : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderLibrarySidebar(LibraryViewModel& library, QWidget* parent = nullptr);
    QLineEdit& searchField() const { return *search_; }

private:
    void refresh();
    LibraryViewModel& library_;
    QLineEdit* search_ = nullptr;
    QListWidget* sections_ = nullptr;
};

class PlaceholderLibraryBoards final : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderLibraryBoards(LibraryViewModel& library, QWidget* parent = nullptr);
    QListWidget& list() const { return *list_; }

private:
    void refresh();
    LibraryViewModel& library_;
    QListWidget* list_ = nullptr;
};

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
