#include "ui/BoardWindow/Editor/BoardEditorView.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/BoardWindow/Find/BoardFindBar.h"
#include "ui/BoardWindow/Overview/BoardOverviewView.h"
#include "ui/BoardWindow/Overview/BoardViewSwitcher.h"
#include "ui/BoardWindow/Editor/BoardWindowStyle.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/FloatingPanel.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/BoardWindow/TitleBar/BoardShareBar.h"
#include "ui/BoardWindow/TitleBar/SaveStatusView.h"
#include "ui/BoardWindow/TitleBar/BoardTitleBar.h"
#include "ui/BoardWindow/Tools/CanvasToolRail.h"
#include "ui/BoardWindow/Tools/CanvasZoomBar.h"
#include "ui/Canvas/BoardCanvasHost.h"
#include "ui/Canvas/TextEditing/TextFormatBar.h"
#include "ui/Canvas/TextEditing/TextFormatState.h"
#include "ui/Style/Typography.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zuvo {

namespace {

BoardEditorView::PasteBannerFactory& pasteBannerFactory()
{
    static BoardEditorView::PasteBannerFactory factory;
    return factory;
}

BoardEditorView::SignInSheetFactory& signInSheetFactory()
{
    static BoardEditorView::SignInSheetFactory factory;
    return factory;
}

// Hides a part at once and deletes it once the event loop is back: the part
// may be the sender of the signal that retires it.
template <typename Widget> void retire(QPointer<Widget>& widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
}

QLabel* centredLabel(const QFont& font, PaletteColor color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, paletteQColor(color));
    label->setPalette(palette);
    return label;
}

} // namespace

void BoardEditorView::setPasteBannerFactory(PasteBannerFactory factory) { pasteBannerFactory() = std::move(factory); }

void BoardEditorView::setSignInSheetFactory(SignInSheetFactory factory) { signInSheetFactory() = std::move(factory); }

BoardEditorView::BoardEditorView(LibraryViewModel& library, QWidget* parent)
    : QWidget(parent), library_(&library), controller_(std::make_unique<CanvasController>()),
      formatState_(std::make_unique<TextFormatState>()), host_(std::make_unique<BoardCanvasHost>())
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, paletteQColor(PaletteColor::surface));
    setPalette(palette);
    windowStyle_ = new BoardWindowStyle(this);

    status_ = new QWidget(this);
    auto* statusColumn = new QVBoxLayout(status_);
    statusColumn->addStretch(1);
    statusIcon_ = new QLabel(status_);
    statusIcon_->setAlignment(Qt::AlignCenter);
    statusTitle_ = centredLabel(Typography::displayTitle2().font, PaletteColor::ink, status_);
    statusMessage_ = centredLabel(Typography::body().font, PaletteColor::inkSecondary, status_);
    auto* progress = new QProgressBar(status_);
    progress->setRange(0, 0);
    progress->setFixedWidth(160);
    progress->setTextVisible(false);
    progress->setObjectName(QStringLiteral("openingProgress"));
    statusColumn->addWidget(statusIcon_);
    statusColumn->addWidget(progress, 0, Qt::AlignHCenter);
    statusColumn->addWidget(statusTitle_);
    statusColumn->addWidget(statusMessage_);
    statusColumn->addStretch(1);

    zoomBar_ = new CanvasZoomBar(*controller_, this);
    formatPanel_ = new FloatingPanel(this);
    formatPanel_->setPadding({4, 4, 4, 4});
    auto* formatRow = new QHBoxLayout(formatPanel_);
    formatRow->setContentsMargins(formatPanel_->contentsMargins());
    formatPanel_->setContentsMargins(0, 0, 0, 0);
    formatBar_ = new TextFormatBar(formatState_.get(), formatPanel_);
    formatRow->addWidget(formatBar_);
    formatPanel_->hide();

    BoardViewerViewModel& viewer = library.viewer();
    connect(&viewer, &BoardViewerViewModel::stateChanged, this, &BoardEditorView::showViewerState);
    // Text typed into an open editor belongs to the board that is closing.
    connect(&viewer, &BoardViewerViewModel::aboutToRelease, this, [this] {
        if (canvas_)
            canvas_->endTextEditing(true);
    });
    connect(&library, &LibraryViewModel::openBoardIDChanged, this, &BoardEditorView::showOpenBoard);
    connect(&library, &LibraryViewModel::boardsChanged, this, &BoardEditorView::applyWindowTitle);
    connect(&controller_->overview(), &BoardOverviewViewModel::modeChanged, this, [this] {
        controller_->overviewModeChanged();
        showMode();
        // Once the overview has shown the page of the new mode.
        QMetaObject::invokeMethod(this, &BoardEditorView::focusShownContent, Qt::QueuedConnection);
    });
    connect(&controller_->find(), &BoardFindViewModel::isPresentedChanged, this, &BoardEditorView::showFind);
    connect(formatState_.get(), &TextFormatState::isEditingChanged, this, &BoardEditorView::showFormatBar);

    shownBoardID_ = library.openBoardID();
    showViewerState();
    showOpenBoard();
}

BoardEditorView::~BoardEditorView()
{
    // The canvas refers to the controller and the format state; it goes first.
    delete canvas_.data();
}

CanvasController* BoardEditorView::canvasController() const { return document_ ? controller_.get() : nullptr; }

void BoardEditorView::setSidebarHidden(bool hidden)
{
    if (hidden == sidebarHidden_)
        return;
    sidebarHidden_ = hidden;
    if (titleBar_)
        titleBar_->setSidebarHidden(hidden);
    layoutOverlays();
}

QString BoardEditorView::windowTitleText() const
{
    if (!library_ || !library_->openBoardID())
        return QStringLiteral("Board");
    const auto entry = library_->board(*library_->openBoardID());
    return entry ? entry->title : QStringLiteral("Board");
}

void BoardEditorView::revealItem(std::int64_t id) { controller_->revealItem(id); }

void BoardEditorView::closeFind() { controller_->closeFind(); }

void BoardEditorView::showViewerState()
{
    if (!library_)
        return;
    const BoardViewerState& state = library_->viewer().state();
    if (state.isLoaded()) {
        if (state.document != document_) {
            tearDownLoaded();
            showLoaded(*state.document, *state.pasteModel);
        }
    } else {
        tearDownLoaded();
    }

    status_->setVisible(!state.isLoaded());
    status_->findChild<QProgressBar*>(QStringLiteral("openingProgress"))->setVisible(state.isIdle());
    statusIcon_->setVisible(state.isFailed());
    if (state.isFailed())
        statusIcon_->setPixmap(AppIcon::pixmap(QStringLiteral("dialog-warning"),
                                               paletteQColor(PaletteColor::inkSecondary), 40, devicePixelRatioF()));
    statusTitle_->setText(state.isIdle() ? QStringLiteral("Opening…") : QStringLiteral("Could Not Open Board"));
    statusMessage_->setText(state.isFailed() ? state.message : QString());
    statusMessage_->setVisible(state.isFailed());
    emit canvasControllerChanged();
    showMode();
}

void BoardEditorView::showLoaded(BoardDocument& document, BoardPasteModel& pasteModel)
{
    document_ = &document;
    pasteModel_ = &pasteModel;
    BoardOverviewViewModel& overview = controller_->overview();
    overview.attach(document);

    host_ = std::make_unique<BoardCanvasHost>();
    host_->document = &document;
    host_->miroPaste = &pasteModel;
    host_->formatState = formatState_.get();
    host_->controller = controller_.get();
    host_->assets = pasteModel.assets();
    host_->imageProgress = pasteModel.imageProgress();
    host_->isActive = overview.mode() == BoardViewMode::canvas;
    connect(&document, &BoardDocument::revisionChanged, this, [this] { controller_->documentRevisionChanged(); });
    connect(&pasteModel, &BoardPasteModel::assetsChanged, this, &BoardEditorView::updateCanvasInputs);
    connect(&pasteModel, &BoardPasteModel::imageProgressChanged, this, &BoardEditorView::updateCanvasInputs);
    connect(&pasteModel, &BoardPasteModel::isSigningInChanged, this, &BoardEditorView::watchSignIn);

    overview_ = new BoardOverviewView(
        overview, [this](std::int64_t id) { revealItem(id); }, this);
    switcher_ = new BoardViewSwitcher(overview, this);
    if (const auto bundle = library_->openBundleURL()) {
        shareBar_ = new BoardShareBar(document, *bundle, this);
        shareBar_->setTitleSource([this] { return windowTitleText(); });
        // A save that fails on the way out of the board is the window's to ask about.
        SaveStatusView* status = shareBar_->saveStatus();
        status->setAlertWithheld(library_->asksAboutSaveFailure());
        connect(library_, &LibraryViewModel::asksAboutSaveFailureChanged, status, [this, status] {
            if (library_)
                status->setAlertWithheld(library_->asksAboutSaveFailure());
        });
    }
    toolRail_ = new CanvasToolRail(*controller_, this);
    toolRail_->setDocument(&document);
    if (pasteBannerFactory())
        pasteBanner_ = pasteBannerFactory()(pasteModel, this);
    if (pasteBanner_)
        pasteBanner_->installEventFilter(this);

    for (QWidget* part : {static_cast<QWidget*>(overview_), static_cast<QWidget*>(switcher_),
                          static_cast<QWidget*>(shareBar_), static_cast<QWidget*>(toolRail_)})
        if (part)
            part->show();
    if (shareBar_)
        connect(shareBar_, &BoardShareBar::panelResized, this, &BoardEditorView::layoutOverlays);
    // Made once the bars are there: the board's first fit keeps clear of them.
    makeCanvasWhenSized();
    watchSignIn();
    showOpenBoard();
    showFind();
}

void BoardEditorView::makeCanvasWhenSized()
{
    // A canvas made before the editor shows would fit and draw the board for
    // a size it may never show, and draw it again when it hears of its size
    // at the show; it waits until the editor is shown.
    if (canvas_ || !document_ || !isVisible())
        return;
    // The view is made empty, given the editor's size and shown, and only
    // then loads the board, so that it fits and draws the board once, for
    // the size it is shown at.
    BoardDocument* document = host_->document;
    host_->document = nullptr;
    canvas_ = host_->makeView(this);
    canvas_->setGeometry(rect());
    canvas_->setFitInsets(fitInsets());
    canvas_->setAccessibleName(document_->board().title);
    canvas_->lower();
    canvas_->show();
    host_->document = document;
    host_->update(*canvas_);
    // Find results go to this view from now on (find starts closed).
    controller_->attachFindResults();
    // The keyboard goes to the new canvas, so that its keys work at once: the
    // library's views, hidden as the board opens, hand the focus on to the
    // first control of the board's views (the view switcher, the sidebar).
    if (host_->isActive)
        canvas_->setFocus(Qt::OtherFocusReason);
}

void BoardEditorView::tearDownLoaded()
{
    if (document_)
        disconnect(document_, nullptr, this, nullptr);
    if (pasteModel_)
        disconnect(pasteModel_, nullptr, this, nullptr);
    document_ = nullptr;
    pasteModel_ = nullptr;
    retire(canvas_);
    retire(overview_);
    retire(switcher_);
    retire(shareBar_);
    retire(toolRail_);
    retire(findBar_);
    retire(pasteBanner_);
    retire(signInSheet_);
}

void BoardEditorView::showOpenBoard()
{
    if (!library_)
        return;
    const std::optional<QUuid> open = library_->openBoardID();
    if (open != shownBoardID_) {
        shownBoardID_ = open;
        controller_->openBoardChanged();
        // The reset detaches the overview; a board that is already loaded
        // (the viewer may report it before the library does) is attached again.
        if (document_)
            controller_->overview().attach(*document_);
    }
    if (open) {
        if (!titleBar_) {
            titleBar_ = new BoardTitleBar(*library_, *open, this);
            titleBar_->setSidebarHidden(sidebarHidden_);
            connect(titleBar_, &BoardTitleBar::showSidebarRequested, this, &BoardEditorView::showSidebarRequested);
            // A longer or shorter title moves the view switcher (or makes it compact).
            connect(titleBar_, &BoardTitleBar::panelResized, this, &BoardEditorView::layoutOverlays);
            titleBar_->show();
        } else {
            titleBar_->setBoardID(*open);
        }
    } else {
        retire(titleBar_);
    }
    applyWindowTitle();
    layoutOverlays();
}

void BoardEditorView::showMode()
{
    const bool loaded = document_ != nullptr;
    const bool onCanvas = controller_->overview().mode() == BoardViewMode::canvas;
    if (overview_)
        overview_->setVisible(loaded && !onCanvas);
    if (toolRail_)
        toolRail_->setVisible(loaded && onCanvas);
    // Off the canvas the zoom bar still takes its place but is neither seen nor used.
    zoomBar_->setVisible(onCanvas);
    zoomBar_->setEnabled(onCanvas);
    updateCanvasInputs();
    layoutOverlays();
}

void BoardEditorView::focusShownContent()
{
    const bool onCanvas = controller_->overview().mode() == BoardViewMode::canvas;
    QWidget* target = onCanvas ? static_cast<QWidget*>(canvas_) : overview_ ? overview_->keyboardTarget() : nullptr;
    if (!target || !target->isVisible())
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() != window())
        return;
    // The canvas keeps the focus while the overview covers it, and a page
    // that goes takes it along: either way it is no longer where the user sees it.
    const bool lost = !focused || !focused->isVisible() || focused == canvas_
                      || (overview_ && overview_->isAncestorOf(focused));
    if (lost)
        target->setFocus(Qt::OtherFocusReason);
}

void BoardEditorView::showFind()
{
    BoardFindViewModel& find = controller_->find();
    if (find.isPresented() && document_) {
        if (!findBar_)
            findBar_ = new BoardFindBar(
                find, [this] { closeFind(); }, this);
        layoutOverlays();
        findBar_->show();
        findBar_->raise();
        findBar_->focusField();
    } else {
        retire(findBar_);
    }
}

void BoardEditorView::showFormatBar()
{
    formatPanel_->setVisible(formatState_->isEditing());
    layoutOverlays();
}

void BoardEditorView::updateCanvasInputs()
{
    if (!canvas_ || !pasteModel_)
        return;
    host_->assets = pasteModel_->assets();
    host_->imageProgress = pasteModel_->imageProgress();
    host_->isActive = controller_->overview().mode() == BoardViewMode::canvas;
    host_->update(*canvas_);
}

void BoardEditorView::watchSignIn()
{
    const bool signingIn = pasteModel_ && pasteModel_->isSigningIn();
    if (!signingIn || signInSheet_ || !signInSheetFactory())
        return;
    QPointer<BoardPasteModel> model = pasteModel_;
    signInSheet_ = signInSheetFactory()(
        [this, model] {
            // Only the board that asked retries its downloads.
            if (model && model == pasteModel_)
                model->signInFinished();
            retire(signInSheet_);
        },
        this);
    if (!signInSheet_)
        return;
    // A sheet that goes without finishing (dismissed with Escape) ends the asking.
    connect(signInSheet_, &QObject::destroyed, this, [model] {
        if (model && model->isSigningIn())
            model->signInCancelled();
    });
    signInSheet_->show();
}

void BoardEditorView::applyWindowTitle()
{
    if (isVisible())
        window()->setWindowTitle(windowTitleText());
    emit windowTitleTextChanged();
}

bool BoardEditorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pasteBanner_.data()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(
                this, [this] { layoutOverlays(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void BoardEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    makeCanvasWhenSized();
    applyWindowTitle();
    layoutOverlays();
}

void BoardEditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    makeCanvasWhenSized();
    layoutOverlays();
}

} // namespace zuvo
