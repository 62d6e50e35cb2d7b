#pragma once
// The board window's content while a board is open: the canvas fills the
// view and every other control floats over it as a child widget placed in
// resizeEvent: title bar, share bar, view switcher, tool rail, find bar, the
// table and kanban overview, and the bottom bar with the zoom bar, the text
// format bar and the paste banner. It owns the window's canvas controller and
// text format state, keeps find and overview in step with the document, and
// shows the window in the light appearance while it is in it.
#include "core/BoardWindow/Paste/BoardPasteModel.h"
#include "ui/BoardWindow/Find/BoardFindBar.h"
#include "ui/BoardWindow/Overview/BoardOverviewView.h"
#include "ui/BoardWindow/Overview/BoardViewSwitcher.h"
#include "ui/BoardWindow/TitleBar/BoardShareBar.h"
#include "ui/BoardWindow/TitleBar/BoardTitleBar.h"
#include "ui/BoardWindow/Tools/CanvasToolRail.h"
#include "ui/Canvas/BoardCanvasView.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace zuvo {

class BoardCanvasView;
class BoardDocument;
class BoardFindBar;
class BoardOverviewView;
class BoardShareBar;
class BoardTitleBar;
class BoardViewSwitcher;
class BoardWindowStyle;
class CanvasController;
class CanvasToolRail;
class CanvasZoomBar;
class FloatingPanel;
class LibraryViewModel;
class TextFormatBar;
class TextFormatState;
struct BoardCanvasHost;

class BoardEditorView final : public QWidget {
    Q_OBJECT

public:
    // Makes the paste banner of a loaded board (the application sets it).
    using PasteBannerFactory = std::function<QWidget*(BoardPasteModel& model, QWidget* parent)>;
    // Makes the sign-in sheet; it calls `finished` once when the user is done.
    using SignInSheetFactory = std::function<QWidget*(std::function<void()> finished, QWidget* parent)>;
    static void setPasteBannerFactory(PasteBannerFactory factory);
    static void setSignInSheetFactory(SignInSheetFactory factory);

    BoardEditorView(LibraryViewModel& library, QWidget* parent = nullptr);
    ~BoardEditorView() override;

    CanvasController& controller() const { return *controller_; }
    TextFormatState& formatState() const { return *formatState_; }
    // The controller while the viewer has a board loaded, else null (what the
    // menus act on).
    CanvasController* canvasController() const;

    // Whether the window's sidebar column is hidden; moves the top bars down.
    bool isSidebarHidden() const { return sidebarHidden_; }
    void setSidebarHidden(bool hidden);

    // The window title: the open board's entry title, or "Board".
    QString windowTitleText() const;

    // Shows the item on the canvas (the overviews' reveal).
    void revealItem(std::int64_t id);
    // The find bar's close.
    void closeFind();

    // The parts, for the window and for tests (null while not shown).
    BoardCanvasView* canvas() const { return canvas_; }
    BoardTitleBar* titleBar() const { return titleBar_; }
    BoardShareBar* shareBar() const { return shareBar_; }
    BoardViewSwitcher* viewSwitcher() const { return switcher_; }
    CanvasToolRail* toolRail() const { return toolRail_; }
    BoardFindBar* findBar() const { return findBar_; }
    BoardOverviewView* overview() const { return overview_; }
    CanvasZoomBar* zoomBar() const { return zoomBar_; }
    FloatingPanel* formatBarPanel() const { return formatPanel_; }
    QWidget* pasteBanner() const { return pasteBanner_; }
    QWidget* statusView() const { return status_; }
    QLabel* statusTitle() const { return statusTitle_; }
    QLabel* statusMessage() const { return statusMessage_; }

    // Which bottom layout fit at the last layout pass: 1 centred, 2 leading, 3 stacked.
    int bottomLayout() const { return bottomLayout_; }

signals:
    void canvasControllerChanged();
    void showSidebarRequested();
    void windowTitleTextChanged();

protected:
    // Lays the panels out again when the paste banner appears, goes or grows.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // BoardEditorView.cpp
    void showViewerState();
    void showLoaded(BoardDocument& document, BoardPasteModel& pasteModel);
    void makeCanvasWhenSized();
    void tearDownLoaded();
    void showOpenBoard();
    void showMode();
    // After a switch of the view, the keyboard goes to what now shows in the
    // content's place, unless the user had put it on another control.
    void focusShownContent();
    void showFind();
    void showFormatBar();
    void updateCanvasInputs();
    void watchSignIn();
    void applyWindowTitle();

    // BoardEditorView+Layout.cpp
    void layoutOverlays();
    void layoutTopRow(int topInset);
    void layoutFindBar(int top);
    void layoutBottomBar();
    int shareBarRoom() const;
    int topRowInset() const; // the top row's distance from the view's top edge
    QMargins fitInsets() const;

    QPointer<LibraryViewModel> library_;
    std::unique_ptr<CanvasController> controller_;
    std::unique_ptr<TextFormatState> formatState_;
    std::unique_ptr<BoardCanvasHost> host_;
    BoardWindowStyle* windowStyle_ = nullptr;
    bool sidebarHidden_ = false;
    bool isLayingOut_ = false;
    std::optional<QUuid> shownBoardID_;
    QPointer<BoardDocument> document_;
    QPointer<BoardPasteModel> pasteModel_;

    QPointer<BoardCanvasView> canvas_;
    QPointer<BoardTitleBar> titleBar_;
    QPointer<BoardShareBar> shareBar_;
    QPointer<BoardViewSwitcher> switcher_;
    QPointer<CanvasToolRail> toolRail_;
    QPointer<BoardFindBar> findBar_;
    QPointer<BoardOverviewView> overview_;
    CanvasZoomBar* zoomBar_ = nullptr;
    FloatingPanel* formatPanel_ = nullptr;
    TextFormatBar* formatBar_ = nullptr;
    QPointer<QWidget> pasteBanner_;
    QPointer<QWidget> signInSheet_;
    QWidget* status_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    QLabel* statusTitle_ = nullptr;
    QLabel* statusMessage_ = nullptr;
    int bottomLayout_ = 1;
};

} // namespace zuvo
