/*
 * Holds the sidebar and the detail as two stacks in a splitter and has their contents swapped when
 * the library's open board changes. Construction follows a fixed order: the layout comes first,
 * because sidebar() and detail() dereference its stacks, then the connections, the first faces,
 * the keyboard focus and the region cycle. From then on the view model's signals drive the view.
 * The library and the board each have a flag for a hidden sidebar, which a splitter drag writes
 * and applySidebarState turns back into widths.
 */
#include "ui/App/RootView.h"

#include "ui/App/BoardRegionCycle.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/BoardWindow/Tools/CanvasZoomBar.h"
#include "ui/LibraryWindow/LibraryBoardsView.h"
#include "ui/LibraryWindow/LibrarySidebarView.h"
#include "ui/LibraryWindow/Items/LibraryItemsView.h"
#include "ui/LibraryWindow/Pane/LibraryControls.h"
#include "ui/LibraryWindow/Pane/LibraryEmptyState.h"
#include "ui/LibraryWindow/Sidebar/LibrarySectionsList.h"

#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/Library/LibraryChangeEvents.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Model/Error.h"
#include "core/Model/Settings/AppSettings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace zuvo {

namespace {

constexpr int sidebarMinimum = 200;
constexpr int sidebarIdeal = 250;
constexpr int sidebarMaximum = 340;

} // namespace

RootView::RootView(LibraryViewModel& library, AppSettings& settings, QWidget* parent)
    : QWidget(parent), library_(library), settings_(settings)
{
    buildLayout();
    connectLibrary();
    showFaces();
    // The window starts with the keyboard on the boards, where Down and
    // Return act at once.
    focusLibrary(std::nullopt);
    // Both callbacks ask the library on each call, so the cycle follows a board opening or closing
    // without being told.
    regionCycle_ = new BoardRegionCycle(
        *this, [this] { return library_.openBoardID() ? boardRegions() : libraryRegions(); },
        [this] { return library_.openBoardID().has_value(); });
}

std::vector<QWidget*> RootView::libraryRegions() const
{
    auto* sidebar = qobject_cast<LibrarySidebarView*>(librarySidebar_.data());
    auto* boards = qobject_cast<LibraryBoardsView*>(libraryBoards_.data());
    // The tracked pointers go null when a view is deleted, and the boards view can exist without
    // being the current page; either way there is no region to visit.
    if (!sidebar || !boards || detail() != boards)
        return {};
    QWidget* shown = boards->shownItemsView();
    return {&sidebar->sectionsList(), &sidebar->searchField(), &boards->controls(),
            shown ? shown : static_cast<QWidget*>(&boards->emptyState())};
}

std::vector<QWidget*> RootView::boardRegions() const
{
    auto* editor = qobject_cast<BoardEditorView*>(boardEditor_.data());
    if (!editor || detail() != editor)
        return {};
    const bool overviewShown = editor->overview() && editor->overview()->isVisible();
    // A hidden sidebar stays in the list as a null entry, so whoever walks the list must expect
    // nulls.
    QWidget* sidebar = isSidebarHidden() ? nullptr : boardSidebar_.data();
    return {overviewShown ? static_cast<QWidget*>(editor->overview()) : editor->canvas(),
            editor->titleBar(),
            editor->shareBar(),
            sidebar,
            editor->toolRail(),
            editor->zoomBar(),
            editor->findBar()};
}

RootView::~RootView() = default;

void RootView::buildLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    // Collapsing lets a drag take the sidebar from its minimum of 200 straight to 0. The detail
    // opts out below, and its stretch factor gives it the spare width when the window grows.
    splitter_->setChildrenCollapsible(true);
    sidebarStack_ = new QStackedWidget(splitter_);
    sidebarStack_->setMinimumWidth(sidebarMinimum);
    sidebarStack_->setMaximumWidth(sidebarMaximum);
    detailStack_ = new QStackedWidget(splitter_);
    splitter_->addWidget(sidebarStack_);
    splitter_->addWidget(detailStack_);
    splitter_->setCollapsible(1, false);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({sidebarIdeal, 1000});
    // A drag that closes or opens the column is the shown face's choice.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        // The accessor returns a reference, so this writes the flag of whichever face is showing.
        shownFaceHidesSidebar() = isSidebarHidden();
        sidebarHiddenChanged();
    });
    layout->addWidget(splitter_);
}

void RootView::connectLibrary()
{
    LibraryViewModel& l = library_;
    connect(&l, &LibraryViewModel::openBoardIDChanged, this, [this] {
        showFaces();
        emit focusedValuesChanged();
    });
    connect(&l.viewer(), &BoardViewerViewModel::stateChanged, this, &RootView::focusedValuesChanged);
    connect(&l, &LibraryViewModel::searchFocusRequestsChanged, this, [this] { setSidebarHidden(false); });
    // Dialogs and sheets open from a clean stack, never inside the operation
    // that raised them.
    connect(&l, &LibraryViewModel::errorMessageChanged, this, &RootView::presentError, Qt::QueuedConnection);
    connect(&l, &LibraryViewModel::saveFailureChanged, this, &RootView::presentSaveFailure, Qt::QueuedConnection);
    connect(&l, &LibraryViewModel::isImportingBoardChanged, this, &RootView::presentImportSheet, Qt::QueuedConnection);
    connect(&l, &LibraryViewModel::isImportingTableChanged, this, &RootView::presentTableChooser, Qt::QueuedConnection);
    connect(&LibraryChangeEvents::shared(), &LibraryChangeEvents::miroBackupDidSave, this, &RootView::reloadReporting);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            reloadReporting();
    });
}

// Runs as a slot, and Qt does not support exceptions leaving one, so a failed reload becomes the
// library's error message.
void RootView::reloadReporting()
{
    try {
        library_.reload();
    } catch (const Error& e) {
        library_.setErrorMessage(e.description());
    } catch (const std::exception& e) {
        library_.setErrorMessage(QString::fromUtf8(e.what()));
    }
}

// The zero timer puts the check off until control is back in the event loop, so the show event
// finishes first.
void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every time the content shows, not only on the first launch.
    QTimer::singleShot(0, this, &RootView::firstLaunchCheck);
}

void RootView::firstLaunchCheck()
{
    settings_.sync();
    if (settings_.onboardingSeen())
        return;
    // The list is read again before it is judged empty; if that fails, the check goes on with the
    // boards already held.
    reloadReporting();
    if (library_.boards().empty())
        emit backupWindowRequested();
}

// Sets widths only where they disagree with the flag, so a sidebar already open keeps its dragged
// width. From {250, 950}, hiding gives {0, 1200}, and showing again gives {250, 950}.
void RootView::applySidebarState()
{
    const bool hidden = shownFaceHidesSidebar();
    const QList<int> sizes = splitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (hidden && !isSidebarHidden())
        splitter_->setSizes({0, std::max(total, 1)});
    else if (!hidden && sizes.value(0) < sidebarMinimum)
        splitter_->setSizes({sidebarIdeal, std::max(total - sidebarIdeal, 1)});
    sidebarStack_->show();
    // QSplitter does not emit splitterMoved for setSizes, so the change is announced here.
    sidebarHiddenChanged();
}

QWidget* RootView::sidebar() const { return sidebarStack_->currentWidget(); }

QWidget* RootView::detail() const { return detailStack_->currentWidget(); }

CanvasController* RootView::canvasController() const
{
    // The stored function is tested too, because calling an empty std::function throws.
    if (!library_.openBoardID() || !library_.viewer().state().isLoaded() || !editorController_)
        return nullptr;
    return editorController_();
}

} // namespace zuvo
