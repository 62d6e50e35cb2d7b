/*
 * Builds the backup wizard's window: a stack of six step pages above one slot for the web view,
 * which the sign-in and backup steps share. The services come in as one bundle, and the view model
 * made from them holds the wizard's state. Buttons call actions that change the view model, and
 * its signals lead to refresh(), which picks the page and fills in the texts. The web view belongs
 * to the driver and is only borrowed, so the destructor hands it back before the child widgets are
 * deleted.
 */
#include "ui/Backup/BackupWizardView.h"

#include "core/Library/Environment/AppEnvironment.h"
#include "core/Miro/Assets/MiroAssetDownloader.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/QtNetworkMiroTransport.h"
#include "ui/Backup/BackupLabels.h"
#include "ui/Backup/DesktopIntegration.h"
#include "ui/Backup/BackupWizardPickView.h"
#include "ui/Backup/SleepInhibitor.h"
#include "ui/Style/FileManagerReveal.h"
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/OutlinedButtonStyle.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/Typography.h"
#include "ui/Miro/MiroBackupWebView.h"
#include "ui/Miro/MiroWebDriver.h"
#include "ui/Miro/WebEngineMiroSession.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QResizeEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zuvo {

const QString BackupWizardView::miroDesktopIdentifier = QStringLiteral("com.electron.realtimeboard");

// Makes the services for real use; the constructor that takes a bundle accepts others in their
// place.
BackupWizardServices BackupWizardView::standardServices(const std::shared_ptr<LibraryService>& library)
{
    BackupWizardServices parts;
    // Released from the event loop: a capture that was cancelled may still
    // unwind through the driver after the window is gone.
    parts.driver = std::shared_ptr<MiroWebDriver>(new MiroWebDriver(), [](MiroWebDriver* d) { d->deleteLater(); });
    // One driver does the sign-in, lists the boards and captures them, so all three work with the
    // same web view.
    parts.listing = parts.driver;
    parts.capturer = parts.driver;
    auto session = std::make_shared<WebEngineMiroSession>();
    // Images are fetched by a network transport of their own rather than by the driver; the
    // downloader is given the session object along with it.
    parts.downloader = std::make_shared<MiroAssetDownloader>(std::make_shared<QtNetworkMiroTransport>(), session,
                                                             MiroAssetDownloader::standardRetryDelays());
    parts.library = library;
    parts.activity = std::make_shared<SleepInhibitor>();
    // UTC keeps the recorded times independent of the computer's time zone and its clock changes.
    parts.now = [] { return QDateTime::currentDateTimeUtc(); };
    // Looked up once, when the services are made; installing Miro while the window is open does
    // not change the note on the welcome page.
    parts.isMiroInstalled = isApplicationInstalled(miroDesktopIdentifier);
    // The dialog returns an empty string when it is cancelled; that becomes nullopt, which
    // folderChosen() ignores.
    parts.chooseFolder = [](QWidget* parent) -> std::optional<QString> {
        const QString folder = QFileDialog::getExistingDirectory(
            parent, QStringLiteral("Choose where to keep the backup folder"));
        return folder.isEmpty() ? std::nullopt : std::optional(folder);
    };
    parts.fileManager = FileManagerReveal::system();
    // Blocks until the user answers. Return and Escape both choose to keep going, so only pressing
    // the stop button itself yields true.
    parts.confirmStop = [](QWidget* parent) {
        QMessageBox ask(QMessageBox::Question, QStringLiteral("Stop the backup?"), QStringLiteral("Stop the backup?"),
                        QMessageBox::NoButton, parent);
        ask.setInformativeText(QStringLiteral("Closing this window stops the backup. Boards already saved stay in "
                                              "your library, and a later backup goes on from there."));
        ask.setTextFormat(Qt::PlainText);
        QPushButton* stop = ask.addButton(QStringLiteral("Stop Backup"), QMessageBox::DestructiveRole);
        QPushButton* keep = ask.addButton(QStringLiteral("Keep Backing Up"), QMessageBox::RejectRole);
        ask.setDefaultButton(keep);
        ask.setEscapeButton(keep);
        ask.exec();
        return ask.clickedButton() == stop;
    };
    return parts;
}

BackupWizardView::BackupWizardView(AppEnvironment& environment, QWidget* parent)
    : BackupWizardView(standardServices(environment.libraryService()), parent)
{
}

BackupWizardView::BackupWizardView(BackupWizardServices parts, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts))
{
    // Built from parts_, since the parameter has been moved from by now. The saved callback holds
    // a QPointer because a save may be reported after the window has gone. As a child of this
    // widget the view model is still alive in the destructor's body.
    viewModel_ = new BackupWizardViewModel(
        parts_.isMiroInstalled, parts_.listing,
        MiroBackupRunner{parts_.capturer, parts_.downloader, parts_.library, parts_.now},
        [self = QPointer<BackupWizardView>(this)] {
            if (self)
                emit self->miroBackupDidSave();
        },
        parts_.activity, this);
    // The view model must exist before both calls: build() connects to its signals and reads its
    // state, and the hook asks it for the step.
    build();
    installSignInHook();
}

// The order matters. The backup is cancelled while the view model still exists, and the sign-in
// callback is removed from a driver that others may still hold. The web view is then detached, as
// the widget's own destruction would otherwise delete it along with the other children.
BackupWizardView::~BackupWizardView()
{
    cancelBackup();
    if (parts_.driver) {
        parts_.driver->setOnSignedIn(nullptr);
        // The web view belongs to the driver, not to this window.
        if (MiroBackupWebView* web = parts_.driver->webView()) {
            // A widget without a parent is a window of its own, so it is hidden before it is
            // detached.
            web->hide();
            web->setParent(nullptr);
        }
    }
}

void BackupWizardView::build()
{
    setMinimumSize(760, 640);
    setAutoFillBackground(true);
    // The palette's Window colour is what the automatic background fill above paints; child
    // widgets without colours of their own inherit both entries.
    QPalette p = palette();
    p.setColor(QPalette::Window, paletteQColor(PaletteColor::surface));
    p.setColor(QPalette::WindowText, paletteQColor(PaletteColor::ink));
    setPalette(p);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    // The pages go in as welcome, sign-in, loading, picking, backup and done. refresh() uses the
    // step's enum value as index, so a new step needs its page at the matching place.
    steps_ = new QStackedWidget(this);
    steps_->addWidget(buildWelcome());
    steps_->addWidget(buildSignIn());
    steps_->addWidget(buildLoading());
    pickView_ = new BackupWizardPickView(
        viewModel_, [this] { chooseFolder(); }, steps_);
    steps_->addWidget(pickView_);
    steps_->addWidget(buildBackup());
    steps_->addWidget(buildDone());
    layout->addWidget(steps_, 1);

    // The slot, not the web view, is what refresh() shows and hides, so it works without a driver
    // too and is then simply empty.
    webSlot_ = new QWidget(this);
    webSlot_->setObjectName(QStringLiteral("webViewSlot"));
    auto* slotLayout = new QVBoxLayout(webSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    if (parts_.driver && parts_.driver->webView())
        slotLayout->addWidget(parts_.driver->webView()); // the driver's own view, re-parented
    layout->addWidget(webSlot_, 3);

    // Ticks, search and scope are not listed here because the picking page follows those itself.
    // Nothing has been signalled yet, so the direct call to refresh() sets the first state.
    for (auto signal : {&BackupWizardViewModel::stepChanged, &BackupWizardViewModel::recordsChanged,
                        &BackupWizardViewModel::queueChanged, &BackupWizardViewModel::imageProgressChanged,
                        &BackupWizardViewModel::errorMessageChanged, &BackupWizardViewModel::wasCancelledChanged,
                        &BackupWizardViewModel::noticeChanged})
        connect(viewModel_, signal, this, &BackupWizardView::refresh);
    refresh();
}

namespace {

using backup::plainLabel;

QPushButton* button(const QString& title, bool filled, QWidget* parent)
{
    auto* b = new QPushButton(title, parent);
    if (filled)
        FilledButtonStyle::apply(*b);
    else
        OutlinedButtonStyle::apply(*b);
    return b;
}

// A small spinner that keeps its room when idle.
QWidget* spinner(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // Equal limits of 0 make Qt draw a moving busy indicator instead of a share done.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(28, 8);
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    return bar;
}

// One row of buttons, leading ones at the start and trailing ones at the end;
// when the window is too narrow for all of them on one line, the trailing
// ones move to a line of their own, so no button is ever cut.
class ButtonRow final : public QWidget {
public:
    // The leading buttons sit in a layout that stays on the first line. The trailing ones sit in a
    // widget, so that the whole group can be moved between the lines in one step. The stretch on
    // each line keeps that group at the right edge.
    explicit ButtonRow(QWidget* parent) : QWidget(parent)
    {
        auto* lines = new QVBoxLayout(this);
        lines->setContentsMargins(0, 0, 0, 0);
        first_ = new QHBoxLayout;
        second_ = new QHBoxLayout;
        lines->addLayout(first_);
        lines->addLayout(second_);
        leading_ = new QHBoxLayout;
        trailing_ = new QWidget(this);
        trailingLine_ = new QHBoxLayout(trailing_);
        trailingLine_->setContentsMargins(0, 0, 0, 0);
        first_->addLayout(leading_);
        first_->addStretch(1);
        first_->addWidget(trailing_);
        second_->addStretch(1);
    }

    void addLeading(QWidget* widget) { leading_->addWidget(widget); }
    void addTrailing(QWidget* widget) { trailingLine_->addWidget(widget); }

protected:
    // Compares the size hints of both groups with the new width. Leading 420, spacing 6 and
    // trailing 260 need 686, so a row 712 wide keeps one line, while one 680 wide puts the
    // trailing group below. The sum does not depend on where the group is now, so the result
    // cannot flip back and forth at one width.
    void resizeEvent(QResizeEvent* event) override
    {
        const int needed = leading_->sizeHint().width() + first_->spacing() + trailing_->sizeHint().width();
        const bool oneLine = needed <= event->size().width();
        // indexOf() gives -1 when the group is not on the first line. The group moves only when
        // the answer has changed, which spares the layouts needless work during a resize.
        if (oneLine != (first_->indexOf(trailing_) >= 0)) {
            (oneLine ? second_ : first_)->removeWidget(trailing_);
            (oneLine ? first_ : second_)->addWidget(trailing_);
        }
        QWidget::resizeEvent(event);
    }

private:
    QHBoxLayout* first_;
    QHBoxLayout* second_;
    QHBoxLayout* leading_;
    QWidget* trailing_;
    QHBoxLayout* trailingLine_;
};

} // namespace

// Both of this page's buttons record the onboarding as seen. Skip closes the window, and Continue
// goes to the sign-in step.
QWidget* BackupWizardView::buildWelcome()
{
    auto* page = new QWidget(steps_);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(
        plainLabel(QStringLiteral("Bring your Miro boards to Zuvo"), Typography::displayTitle().font, page), 0,
        Qt::AlignHCenter);
    QLabel* intro = plainLabel(QStringLiteral("Sign in, pick your boards, and Zuvo copies them into your library and a "
                                              "folder you choose. Nothing in Miro is changed."),
                               Typography::body().font, page);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignHCenter);
    intro->setFixedWidth(420);
    // A wrapped label's height depends on its width, so the height for the fixed 420 pixels is set
    // as the minimum and no line is cut off. Wrapping has to be switched on before it is measured.
    intro->setMinimumHeight(intro->heightForWidth(420));
    column->addWidget(intro, 0, Qt::AlignHCenter);
    auto* installed = new QHBoxLayout;
    const bool has = parts_.isMiroInstalled;
    installed->addWidget(
        backup::symbolLabel(has ? QStringLiteral("check-circle") : QStringLiteral("dialog-information"), 14, page));
    QLabel* note = plainLabel(has ? QStringLiteral("Miro is installed on this computer")
                                  : QStringLiteral("Miro is not installed. You can still continue."),
                              Typography::caption().font, page);
    note->setObjectName(QStringLiteral("miroInstalled"));
    backup::makeSecondary(*note);
    installed->addWidget(note);
    column->addLayout(installed);
    // A nested layout would fill the column's width; the alignment keeps the icon and its note
    // together in the centre.
    column->setAlignment(installed, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    QPushButton* skipButton = button(QStringLiteral("Skip"), false, page);
    QPushButton* continueButton = button(QStringLiteral("Continue"), true, page);
    // Qt lets Return press a default button only inside a dialog. In this plain widget the call
    // gives the look, and the shortcuts below do the work.
    continueButton->setDefault(true);
    // The keyboard starts on the button Return presses, so the focus ring and
    // the default button agree.
    page->setFocusProxy(continueButton);
    continueButton->setFocus(Qt::OtherFocusReason);
    connect(skipButton, &QPushButton::clicked, this, &BackupWizardView::skip);
    connect(continueButton, &QPushButton::clicked, this, &BackupWizardView::continueToSignIn);
    row->addWidget(skipButton);
    row->addWidget(continueButton);
    column->addLayout(row);
    column->setAlignment(row, Qt::AlignHCenter);
    column->addStretch(1);
    // Return continues, as the window's default button.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, page);
        // The shortcut reaches the whole window, so the handler checks the step; Return on a later
        // step must not send the user back to sign-in. Both keys are needed because Qt reports the
        // keypad's Enter apart from Return.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (viewModel_->step() == BackupWizardStep::welcome)
                continueToSignIn();
        });
    }
    return page;
}

// Only the header row above the login page, which itself appears in the web slot. The button is
// for a sign-in that the driver has not reported: it loads the dashboard, which gives the driver
// another page to judge.
QWidget* BackupWizardView::buildSignIn()
{
    auto* page = new QWidget(steps_);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        plainLabel(QStringLiteral("Sign in to Miro. Zuvo never sees your password."), Typography::body().font, page));
    row->addStretch(1);
    QPushButton* signedIn = button(QStringLiteral("I'm Signed In"), false, page);
    connect(signedIn, &QPushButton::clicked, this, &BackupWizardView::confirmSignedIn);
    row->addWidget(signedIn);
    page->setMaximumHeight(60);
    return page;
}

// Returns a stack inside the stack of steps: page 0 while the listing runs, page 1 when it has
// failed. refresh() chooses between them by whether the view model holds an error message, so this
// order must stay.
QWidget* BackupWizardView::buildLoading()
{
    loadingState_ = new QStackedWidget(steps_);
    auto* busy = new QWidget(loadingState_);
    auto* column = new QVBoxLayout(busy);
    column->addStretch(1);
    auto* bar = new QProgressBar(busy);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(240);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addWidget(
        plainLabel(QStringLiteral("Listing your teams, spaces and boards\u2026"), Typography::body().font, busy), 0,
        Qt::AlignHCenter);
    // A listing can take minutes with a large account: it can be stopped.
    auto* cancel = button(QStringLiteral("Cancel"), false, busy);
    cancel->setObjectName(QStringLiteral("cancelListing"));
    connect(cancel, &QPushButton::clicked, this, [this] { viewModel_->cancelListing(); });
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    loadingState_->addWidget(busy);

    auto* failed = new QWidget(loadingState_);
    auto* box = new QVBoxLayout(failed);
    box->addStretch(1);
    box->addWidget(backup::symbolLabel(QStringLiteral("dialog-warning"), 40, failed), 0, Qt::AlignHCenter);
    box->addWidget(plainLabel(QStringLiteral("Could not list your boards"), Typography::displayTitle2().font, failed),
                   0, Qt::AlignHCenter);
    // Starts empty; refresh() puts in the view model's message.
    loadingError_ = plainLabel(QString(), Typography::body().font, failed);
    loadingError_->setWordWrap(true);
    loadingError_->setAlignment(Qt::AlignHCenter);
    backup::makeSecondary(*loadingError_);
    box->addWidget(loadingError_);
    auto* actions = new QHBoxLayout;
    auto* retry = button(QStringLiteral("Retry"), false, failed);
    auto* again = button(QStringLiteral("Sign In Again"), false, failed);
    connect(retry, &QPushButton::clicked, this, &BackupWizardView::retryListing);
    connect(again, &QPushButton::clicked, this, &BackupWizardView::signInAgain);
    actions->addWidget(retry);
    actions->addWidget(again);
    box->addLayout(actions);
    box->setAlignment(actions, Qt::AlignHCenter);
    box->addStretch(1);
    loadingState_->addWidget(failed);
    return loadingState_;
}

// Lays out the progress page with empty texts, which refreshBackup() fills while this step is
// shown.
QWidget* BackupWizardView::buildBackup()
{
    auto* page = new QWidget(steps_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    savedHeading_ = plainLabel(QString(), Typography::displayTitle2().font, page);
    column->addWidget(savedHeading_);
    progress_ = new QProgressBar(page);
    progress_->setTextVisible(false);
    column->addWidget(progress_);
    // Takes the member pointers by reference and sets them, so one call makes a row and leaves its
    // spinner and line ready for refreshBackup(). The line takes the remaining width. The copying
    // and the images have a row each because the two can be under way at once.
    const auto statusRow = [&](QWidget*& spin, QLabel*& line) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        spin = spinner(page);
        line = plainLabel(QString(), Typography::body().font, page);
        row->addWidget(spin);
        row->addWidget(line, 1);
        column->addLayout(row);
    };
    statusRow(currentSpinner_, currentLine_);
    statusRow(imagesSpinner_, imagesLine_);
    auto* counts = new QHBoxLayout;
    countsLine_ = plainLabel(QString(), Typography::caption().font, page);
    counts->addWidget(countsLine_);
    counts->addStretch(1);
    QPushButton* cancel = button(QStringLiteral("Cancel"), false, page);
    // Cancels at once, without the question that closing the window asks.
    connect(cancel, &QPushButton::clicked, this, &BackupWizardView::cancelBackup);
    counts->addWidget(cancel);
    column->addLayout(counts);
    QLabel* keepOpen = plainLabel(QStringLiteral("Keep this window open. You can use other apps while it works."),
                                  Typography::caption().font, page);
    backup::makeSecondary(*keepOpen);
    column->addWidget(keepOpen);
    noticeLine_ = plainLabel(QString(), Typography::caption().font, page);
    noticeLine_->setWordWrap(true);
    column->addWidget(noticeLine_);
    column->addStretch(1);
    return page;
}

// Lays out the closing page; refreshDone() supplies its texts and decides which of its parts show.
QWidget* BackupWizardView::buildDone()
{
    auto* page = new QWidget(steps_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    doneTitle_ = plainLabel(QString(), Typography::displayTitle().font, page);
    column->addWidget(doneTitle_);
    doneSummary_ = plainLabel(QString(), QFont(), page);
    column->addWidget(doneSummary_);
    // The icon and its text share one widget, so a single setVisible() hides both and no lone
    // warning sign is left.
    doneError_ = new QWidget(page);
    auto* errorRow = new QHBoxLayout(doneError_);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->addWidget(backup::symbolLabel(QStringLiteral("dialog-warning"), 16, doneError_));
    doneErrorText_ = plainLabel(QString(), QFont(), doneError_);
    doneErrorText_->setWordWrap(true);
    errorRow->addWidget(doneErrorText_, 1);
    column->addWidget(doneError_);
    doneNotice_ = plainLabel(QString(), Typography::caption().font, page);
    doneNotice_->setWordWrap(true);
    column->addWidget(doneNotice_);
    problems_ = new QListWidget(page);
    // With stretch 4 against the spacer's 1, the list takes about four fifths of the free height.
    // When it is hidden, the spacer takes all of it.
    column->addWidget(problems_, 4);
    column->addStretch(1); // holds the texts together when there is no list
    auto* row = new ButtonRow(page);
    // Made without a title because that depends on how the run ended; refreshDone() sets it and
    // hides the button when nothing is unfinished.
    retryButton_ = button(QString(), false, page);
    connect(retryButton_, &QPushButton::clicked, this, &BackupWizardView::retryUnfinished);
    row->addLeading(retryButton_);
    QPushButton* redo = button(QStringLiteral("Redo Entire Backup"), false, page);
    connect(redo, &QPushButton::clicked, this, &BackupWizardView::redoBackup);
    row->addLeading(redo);
    QPushButton* boards = button(QStringLiteral("Choose Boards"), false, page);
    connect(boards, &QPushButton::clicked, this, &BackupWizardView::chooseBoards);
    row->addLeading(boards);
    QPushButton* show = button(QStringLiteral("Show in File Manager"), false, page);
    connect(show, &QPushButton::clicked, this, &BackupWizardView::showInFileManager);
    row->addTrailing(show);
    QPushButton* library = button(QStringLiteral("Open Library"), true, page);
    // Opening the library means closing this window; no other window is called up from here.
    connect(library, &QPushButton::clicked, this, &BackupWizardView::openLibrary);
    row->addTrailing(library);
    column->addWidget(row);
    return page;
}

} // namespace zuvo
