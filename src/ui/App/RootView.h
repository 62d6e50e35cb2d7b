#pragma once
// The content of the main window: over the window's library view model (which
// the application owns and which outlives it) it shows, in a split view, the
// library (sidebar and boards pane) while no board is open and the board
// (board sidebar and editor) while one is. It reloads the
// library when a backup saved a board, when the application becomes active and
// after the import sheet; it opens the backup window on a first launch with an
// empty library, presents the import sheet and the CSV file chooser, and shows
// the library's errors and a board that cannot be saved. Main thread only.
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QMessageBox>
class QSplitter;
class QStackedWidget;

namespace zuvo {

class AppSettings;
class BoardRegionCycle;
class CanvasController;
class LibraryViewModel;

class RootView final : public QWidget {
    Q_OBJECT

public:
    // The settings hold "onboardingSeen" and the library's choices.
    RootView(LibraryViewModel& library, AppSettings& settings, QWidget* parent = nullptr);
    ~RootView() override;

    LibraryViewModel& library() const { return library_; }
    // The open board's controller while its editor shows; null otherwise.
    CanvasController* canvasController() const;

    QSplitter& splitter() const { return *splitter_; }
    // F6 and Shift+F6 between the regions of the library or of an open board.
    BoardRegionCycle& regionCycle() const { return *regionCycle_; }
    // The sidebar column: the library and an open board each keep whether
    // it shows, so hiding the board's sidebar leaves the library's in place.
    bool isSidebarHidden() const;
    void setSidebarHidden(bool hidden);
    void toggleSidebar() { setSidebarHidden(!isSidebarHidden()); }
    // The widgets the two columns show now.
    QWidget* sidebar() const;
    QWidget* detail() const;
    // The alert "Something went wrong" and the "Could Not Save Board" question
    // while they show.
    QMessageBox* errorAlert() const { return errorAlert_.data(); }
    QMessageBox* saveFailureAlert() const { return saveFailureAlert_.data(); }
    // The import sheet while it shows.
    QDialog* importSheet() const { return importSheet_.data(); }

    // Whether the CSV file chooser is a native dialog; tests choose for it.
    using FileChooser = std::function<QString(QWidget* parent)>;
    void setTableFileChooser(FileChooser chooser) { chooseTableFile_ = std::move(chooser); }

signals:
    // The first-launch check wants the backup window.
    void backupWindowRequested();
    // The focused values this window publishes may have changed.
    void focusedValuesChanged();
    // The sidebar column was shown or hidden.
    void sidebarShownChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // RootView.cpp
    void buildLayout();
    void connectLibrary();
    void reloadReporting();
    void firstLaunchCheck();
    // The open board's regions in the order F6 visits them.
    std::vector<QWidget*> boardRegions() const;
    std::vector<QWidget*> libraryRegions() const;
    // The keyboard in the library: on the board that closed (when given and
    // shown), else on the boards area, else in the search field.
    void focusLibrary(const std::optional<QUuid>& closedBoard);
    // RootView+Faces.cpp
    void showFaces();
    void makeLibraryFaces();
    void makeBoardFaces();
    // Hides the board's views and deletes them once the event loop is back.
    void retireBoardFaces();
    void retireFace(QPointer<QWidget>& face, QStackedWidget& stack);
    // Whether the face shown now (the library or the board) hides the sidebar.
    bool& shownFaceHidesSidebar();
    // Collapses or opens the column as the face shown now keeps it.
    void applySidebarState();
    // Tells the editor and the window whether the sidebar column shows.
    void sidebarHiddenChanged();
    // RootView+Sheets.cpp
    void presentImportSheet();
    void presentTableChooser();
    void presentError();
    void presentSaveFailure();

    LibraryViewModel& library_;
    AppSettings& settings_;
    QSplitter* splitter_ = nullptr;
    QStackedWidget* sidebarStack_ = nullptr;
    QStackedWidget* detailStack_ = nullptr;
    QPointer<QWidget> librarySidebar_;
    QPointer<QWidget> libraryBoards_;
    QPointer<QWidget> boardSidebar_;
    QPointer<QWidget> boardEditor_;
    std::function<CanvasController*()> editorController_;
    QPointer<QMessageBox> errorAlert_;
    QPointer<QMessageBox> saveFailureAlert_;
    FileChooser chooseTableFile_;
    bool choosingTable_ = false;
    QPointer<QDialog> importSheet_;
    BoardRegionCycle* regionCycle_ = nullptr;
    // The board whose views show, and whether each face hides the sidebar.
    std::optional<QUuid> shownBoard_;
    bool libraryHidesSidebar_ = false;
    bool boardHidesSidebar_ = false;
};

} // namespace zuvo
