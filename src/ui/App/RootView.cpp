#include "ui/App/RootView.h"

#include "ui/App/BoardRegionCycle.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/BoardWindow/Tools/CanvasZoomBar.h"

#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/Library/LibraryChangeEvents.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Model/Error.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace zuvo {

namespace {

const QString onboardingSeenKey = QStringLiteral("onboardingSeen");
constexpr int sidebarMinimum = 200;
constexpr int sidebarIdeal = 250;
constexpr int sidebarMaximum = 340;

} // namespace

RootView::RootView(LibraryViewModel& library, QSettings& settings, QWidget* parent)
    : QWidget(parent), library_(library), settings_(settings)
{
    buildLayout();
    connectLibrary();
    showFaces();
    regionCycle_ = new BoardRegionCycle(*this, [this] { return boardRegions(); });
}

std::vector<QWidget*> RootView::boardRegions() const
{
    auto* editor = qobject_cast<BoardEditorView*>(boardEditor_.data());
    if (!editor || detail() != editor)
        return {};
    const bool overviewShown = editor->overview() && editor->overview()->isVisible();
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
    connect(splitter_, &QSplitter::splitterMoved, this, &RootView::sidebarHiddenChanged);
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
    connect(&l, &LibraryViewModel::searchFocusRequestsChanged, this, &RootView::showAllColumns);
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

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every time the content shows, not only on the first launch.
    QTimer::singleShot(0, this, &RootView::firstLaunchCheck);
}

void RootView::firstLaunchCheck()
{
    settings_.sync();
    if (settings_.value(onboardingSeenKey, false).toBool())
        return;
    reloadReporting();
    if (library_.boards().empty())
        emit backupWindowRequested();
}

void RootView::showAllColumns()
{
    const QList<int> sizes = splitter_->sizes();
    if (sizes.value(0) < sidebarMinimum)
        splitter_->setSizes({sidebarIdeal, std::max(sizes.value(1) - sidebarIdeal, 1)});
    sidebarStack_->show();
    sidebarHiddenChanged();
}

QWidget* RootView::sidebar() const { return sidebarStack_->currentWidget(); }

QWidget* RootView::detail() const { return detailStack_->currentWidget(); }

CanvasController* RootView::canvasController() const
{
    if (!library_.openBoardID() || !library_.viewer().state().isLoaded() || !editorController_)
        return nullptr;
    return editorController_();
}

} // namespace zuvo
