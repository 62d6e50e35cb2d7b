/*
 * Builds the boards pane and keeps it in step with the view model. View model signals land in the
 * refresh methods, which copy the new state into one items model shared by the grid and the list,
 * and then decide which child widgets show. User input goes the other way: clicks and dialogs
 * change the view model, and its signals bring the result back here. The constructor creates the
 * widgets before it connects or refreshes anything, since the refresh methods dereference them
 * unchecked. A pointer flag kept beside the focus state tells whether the keyboard ring is drawn.
 */
#include "ui/LibraryWindow/LibraryBoardsView.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Pane/LibraryControls.h"
#include "ui/LibraryWindow/Pane/LibraryEmptyState.h"
#include "ui/LibraryWindow/Items/LibraryGridView.h"
#include "ui/LibraryWindow/Items/LibraryListView.h"
#include "ui/LibraryWindow/Pane/LibraryPaneHeader.h"
#include "ui/LibraryWindow/Pane/LibraryStartPanel.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace zuvo {

namespace {

// Used both as the column's margins and in the width calculation, so the two always agree.
constexpr int padding = 24;

bool isTemporaryFocusLoss(const QFocusEvent& event)
{
    return event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason;
}

// The scrolling column: reports its width and takes clicks on empty space.
class LibraryPaneContent : public QWidget {
public:
    // Neither callback is checked before it is called, so both must be set.
    LibraryPaneContent(std::function<void(int)> resized, std::function<void()> clicked)
        : resized_(std::move(resized)), clicked_(std::move(clicked))
    {
        // With no focus policy here, a click on blank space does not hand the keyboard to the
        // column.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        resized_(width());
    }
    // Presses that child widgets ignore travel up to here as well. The base handler is not called,
    // so the event stays accepted and goes no further up.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            clicked_();
    }

private:
    std::function<void(int)> resized_;
    std::function<void()> clicked_;
};

} // namespace

// Signals report only later changes, so each refresh runs once by hand to pull in the state the
// view model already has. refreshMode needs no call of its own because refreshBoards ends with it.
LibraryBoardsView::LibraryBoardsView(LibraryViewModel& viewModel, std::function<void()> importBoard,
                                     std::function<void()> backUpFromMiro, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), model_(std::make_unique<LibraryBoardsModel>()),
      interaction_(std::make_unique<LibraryBoardInteraction>(viewModel, [this] { pointerSelected(); }))
{
    buildLayout(importBoard, backUpFromMiro);
    connectViewModel();
    refreshSpaceNames();
    model_->setMissing(viewModel_.missing());
    refreshBoards();
    refreshSection();
    refreshSelection();
}

LibraryBoardsView::~LibraryBoardsView() { disconnect(focusChanges_); }

void LibraryBoardsView::buildLayout(const std::function<void()>& importBoard,
                                    const std::function<void()>& backUpFromMiro)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, libraryColor(PaletteColor::surface));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // One pixel high and outside the scroll area, so the line stays put while the boards scroll.
    auto* hairline = new QFrame(this);
    hairline->setFixedHeight(1);
    hairline->setAutoFillBackground(true);
    QPalette line = hairline->palette();
    line.setColor(QPalette::Window, libraryColor(PaletteColor::border));
    hairline->setPalette(line);
    outer->addWidget(hairline);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width; each such resize is what brings a new width to
    // setContentWidth.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll_);

    // Takes the margin off both sides: a column 800 wide leaves 800 - 2 * 24 = 752 for the boards.
    content_ = new LibraryPaneContent([this](int width) { setContentWidth(width - 2 * padding); },
                                      [this] { clearSelection(); });
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(24);
    startPanel_ = new LibraryStartPanel(viewModel_, importBoard, backUpFromMiro, content_);
    header_ = new LibraryPaneHeader(viewModel_, importBoard, backUpFromMiro, content_);
    controls_ = new LibraryControls(viewModel_, content_);
    emptyState_ = new LibraryEmptyState(viewModel_, importBoard, backUpFromMiro, content_);
    grid_ = new LibraryGridView(*model_, *interaction_, content_);
    list_ = new LibraryListView(*model_, *interaction_, content_);
    for (QWidget* widget : std::initializer_list<QWidget*>{startPanel_, header_, controls_, emptyState_, grid_, list_})
        stack->addWidget(widget);
    // Takes up the spare height, so short content stays at the top instead of spreading out.
    stack->addStretch(1);
    // Must come after grid_ and list_ are created, because a resize of the content runs
    // setContentWidth, which uses both.
    scroll_->setWidget(content_);
    // setWidget switches the content's background fill on, so it is switched off afterwards; with
    // the viewport's fill off too, the pane's surface colour shows through.
    content_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);

    // Both views get the same handlers, so keys and blank clicks act alike in either mode. The
    // event filter reports their focus changes to eventFilter.
    for (LibraryItemsView* view : {static_cast<LibraryItemsView*>(grid_), static_cast<LibraryItemsView*>(list_)}) {
        view->setKeyHandler([this](QKeyEvent* event) { return handleKey(event); });
        view->setEmptyClickHandler([this] { clearSelection(); });
        view->installEventFilter(this);
    }

    trashAction_ = new QAction(QStringLiteral("Move to Trash"), this);
    trashAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Backspace), QKeySequence(Qt::Key_Delete),
                                QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    trashAction_->setShortcutContext(Qt::WindowShortcut);
    connect(trashAction_, &QAction::triggered, this, [this] { moveSelectedToTrash(); });
    // An action's shortcuts work only once it is added to a widget; being its parent is not
    // enough.
    addAction(trashAction_);
    // Listens to the whole application, since focus may move between widgets outside this pane
    // while the shortcut covers the whole window.
    focusChanges_ = connect(qApp, &QApplication::focusChanged, this, [this] { refreshTrashAction(); });

    // The coarsest unit the dates name after seconds is the minute; the
    // views repaint only the rows in view.
    relativeDates_ = new QTimer(this);
    relativeDates_->setInterval(std::chrono::minutes(1));
    connect(relativeDates_, &QTimer::timeout, model_.get(), &LibraryBoardsModel::refreshRelativeDates);
}

// Starting a running timer restarts it, so the first tick comes a full minute after the latest
// show.
void LibraryBoardsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    relativeDates_->start();
}

void LibraryBoardsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    relativeDates_->stop();
}

// Qt runs slots in the order they were connected: on a section change the boards are replaced
// before refreshSection runs, and on a search the new results are in place before the scroll
// position returns to 0.
void LibraryBoardsView::connectViewModel()
{
    for (auto signal :
         {&LibraryViewModel::boardsChanged, &LibraryViewModel::sectionChanged, &LibraryViewModel::searchChanged,
          &LibraryViewModel::filterChanged, &LibraryViewModel::sortChanged})
        connect(&viewModel_, signal, this, &LibraryBoardsView::refreshBoards);
    connect(&viewModel_, &LibraryViewModel::sectionChanged, this, &LibraryBoardsView::refreshSection);
    // A new query's results start at the top, its first match under the header.
    connect(&viewModel_, &LibraryViewModel::searchChanged, this, [this] { scroll_->verticalScrollBar()->setValue(0); });
    // The section is refreshed too because refreshSection is where the title is read again.
    connect(&viewModel_, &LibraryViewModel::spacesChanged, this, [this] {
        refreshSpaceNames();
        refreshSection();
    });
    connect(&viewModel_, &LibraryViewModel::missingChanged, this, [this] { model_->setMissing(viewModel_.missing()); });
    connect(&viewModel_, &LibraryViewModel::selectionStateChanged, this, &LibraryBoardsView::refreshSelection);
    connect(&viewModel_, &LibraryViewModel::viewModeChanged, this, &LibraryBoardsView::refreshMode);
    connect(&viewModel_, &LibraryViewModel::renamingBoardChanged, this, &LibraryBoardsView::syncRenameDialog);
    connect(&viewModel_, &LibraryViewModel::pendingDeletionChanged, this, &LibraryBoardsView::syncDeleteDialog);
}

// The rows go in first, since refreshMode chooses between the boards and the empty state by the
// row count.
void LibraryBoardsView::refreshBoards()
{
    model_->setBoards(viewModel_.shownBoards());
    refreshMode();
}

void LibraryBoardsView::refreshSection()
{
    const auto kind = viewModel_.section().kind();
    startPanel_->setVisible(kind == LibrarySection::Kind::home);
    grid_->setShowsStar(kind != LibrarySection::Kind::trash);
    list_->setShowsStar(kind != LibrarySection::Kind::trash);
    setWindowTitle(viewModel_.sectionTitle());
    refreshTrashAction();
}

// Leaves exactly one of the three visible. With 0 rows the empty state wins in either mode; with 3
// rows in grid mode only the grid shows. The focus flag is recomputed last, as hiding a view may
// have taken its focus.
void LibraryBoardsView::refreshMode()
{
    const bool none = model_->rowCount() == 0;
    const bool grid = viewModel_.viewMode() == LibraryViewModel::ViewMode::grid;
    // Hide before showing: a hidden widget holding focus gives it up.
    emptyState_->setVisible(none);
    grid_->setVisible(!none && grid);
    list_->setVisible(!none && !grid);
    refreshFocusFlag();
}

void LibraryBoardsView::refreshSelection()
{
    model_->setSelectedIDs(viewModel_.selectionState().ids);
    grid_->update();
    list_->update();
    refreshTrashAction();
}

// The first entry wins when an id occurs twice: "A" followed by "B" under one id keeps "A", where
// a plain insert would leave "B".
void LibraryBoardsView::refreshSpaceNames()
{
    QHash<QUuid, QString> names;
    for (const SpaceEntry& space : viewModel_.spaces())
        if (!names.contains(space.id))
            names.insert(space.id, space.name);
    model_->setSpaceNames(names);
}

// The width is kept because columnCount() and listColumns() work from it with the same two
// functions, so they match what the views were given.
void LibraryBoardsView::setContentWidth(double width)
{
    contentWidth_ = width;
    grid_->setColumnCount(libraryGridColumnCount(width));
    list_->setColumns(libraryColumns(width));
}

// Writes an empty state to the view model only; the views follow through selectionStateChanged and
// refreshSelection.
void LibraryBoardsView::clearSelection() { viewModel_.setSelectionState({}); }

// Asks isHidden rather than isVisible, so the answer is right even before the window itself is on
// screen.
LibraryItemsView* LibraryBoardsView::shownItemsView() const
{
    if (!grid_->isHidden())
        return grid_;
    if (!list_->isHidden())
        return list_;
    return nullptr;
}

bool LibraryBoardsView::isFocused() const { return grid_->hasFocus() || list_->hasFocus(); }

// The flag is set before the focus moves, because setFocus sends a FocusIn through eventFilter,
// which would otherwise see keyboard focus and turn the ring on. The last refresh covers a view
// that already had the focus, where setFocus sends no event.
void LibraryBoardsView::pointerSelected()
{
    focusedByPointer_ = true;
    if (LibraryItemsView* view = shownItemsView())
        view->setFocus(Qt::MouseFocusReason);
    refreshFocusFlag();
}

void LibraryBoardsView::refreshFocusFlag()
{
    const bool flag = keyboardFocusFlag();
    grid_->setKeyboardFocusFlag(flag);
    list_->setKeyboardFocusFlag(flag);
}

// A real loss of focus clears the pointer flag, so coming back with Tab shows the ring; after a
// menu closes, a board chosen by mouse stays without one. The flag changes before the refresh that
// reads it. Passing the event to the base lets the view still receive it.
bool LibraryBoardsView::eventFilter(QObject* watched, QEvent* event)
{
    // A menu or another window taking the keyboard for a while is no leaving.
    if (event->type() == QEvent::FocusOut && !isTemporaryFocusLoss(*static_cast<QFocusEvent*>(event)))
        focusedByPointer_ = false;
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        refreshFocusFlag();
    return QWidget::eventFilter(watched, event);
}

} // namespace zuvo
