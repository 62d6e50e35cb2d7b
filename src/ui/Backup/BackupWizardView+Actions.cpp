// The window's actions, the sign-in hook and the refresh of the step shown.
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Model/Settings/AppSettings.h"
#include "ui/Backup/BackupLabels.h"
#include "ui/Backup/BackupWizardPickView.h"
#include "ui/Backup/BackupWizardView.h"
#include "ui/Style/PlainTextAlert.h"
#include "ui/Style/Typography.h"
#include "ui/Miro/MiroBackupWebView.h"
#include "ui/Miro/MiroWebDriver.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zuvo {

namespace {

// Both ways out of the welcome step, skipping and continuing, call this.
void markOnboardingSeen() { AppSettings().setOnboardingSeen(true); }

} // namespace

// The driver is shared and may outlive this window, so the callback holds a QPointer that turns
// null with the window instead of a bare this. The step check matters because loadBoards() would
// otherwise start again during a listing or a backup.
void BackupWizardView::installSignInHook()
{
    if (!parts_.driver)
        return;
    parts_.driver->setOnSignedIn([self = QPointer<BackupWizardView>(this)] {
        // Later reports of signed-in pages (every page load sends one) do nothing.
        if (self && self->viewModel_->step() == BackupWizardStep::signIn)
            self->viewModel_->loadBoards();
    });
}

void BackupWizardView::loadPage(const QUrl& url)
{
    // The driver stops a load still hanging after its time-out (a minute).
    if (parts_.driver)
        parts_.driver->load(url);
}

void BackupWizardView::skip()
{
    markOnboardingSeen();
    window()->close();
}

// An error left from an earlier attempt is cleared first. The step changes before the page is
// loaded because the sign-in hook ignores reports that arrive in another step.
void BackupWizardView::continueToSignIn()
{
    markOnboardingSeen();
    viewModel_->setErrorMessage(std::nullopt);
    viewModel_->setStep(BackupWizardStep::signIn);
    if (parts_.driver)
        loadPage(parts_.driver->loginURL());
}

// Does not start the listing itself. It loads the dashboard, and the hook goes on to loadBoards()
// once the driver reports a signed-in page; without such a report the wizard stays on this step.
void BackupWizardView::confirmSignedIn()
{
    if (parts_.driver)
        loadPage(parts_.driver->dashboardURL());
}

void BackupWizardView::retryListing() { viewModel_->loadBoards(); }

// Goes back from a failed listing to the login page, whereas retryListing() repeats the listing
// without a new sign-in.
void BackupWizardView::signInAgain()
{
    viewModel_->setErrorMessage(std::nullopt);
    viewModel_->setStep(BackupWizardStep::signIn);
    if (parts_.driver)
        loadPage(parts_.driver->loginURL());
}

void BackupWizardView::chooseFolder()
{
    if (!parts_.chooseFolder)
        return;
    folderChosen(parts_.chooseFolder(this));
}

// No folder means that the user dismissed the dialog; the picking step then stays as it is, ticks
// included.
void BackupWizardView::folderChosen(const std::optional<QString>& folder)
{
    if (folder)
        viewModel_->chooseFolderAndBackUp(*folder);
}

// Serves the Cancel button, mayClose(), hideEvent() and the destructor. With no task it does
// nothing, so callers need not check whether a backup is running.
void BackupWizardView::cancelBackup()
{
    if (viewModel_ && viewModel_->task())
        viewModel_->task()->cancel();
}

// Starts a run with only the boards that are still unfinished; redoBackup() below takes the whole
// picked set again.
void BackupWizardView::retryUnfinished() { viewModel_->startBackup(viewModel_->unfinishedBoards()); }

void BackupWizardView::redoBackup() { viewModel_->startBackup(viewModel_->picked()); }

void BackupWizardView::chooseBoards() { viewModel_->backToPick(); }

void BackupWizardView::showInFileManager()
{
    if (!viewModel_->folder())
        return;
    // The backup lies in a subfolder named by the runner, not directly in the chosen folder, so
    // that subfolder is the one revealed.
    const QString folder = *viewModel_->folder() + QStringLiteral("/") + MiroBackupRunner::rootName;
    if (parts_.fileManager.reveal(folder))
        return;
    // Closes the notice of an earlier failure, so that repeated clicks do not pile up notices.
    if (alert_)
        alert_->close();
    alert_ = openPlainTextNotice(FileManagerReveal::failureTitle(),
                                 FileManagerReveal::failureMessage(QStringLiteral("the backup folder"), folder),
                                 window());
}

void BackupWizardView::openLibrary() { window()->close(); }

// Answers whether the window may close, and stops the backup when it may. The cancel comes after
// the question, so "Keep Backing Up" leaves the run untouched. Without a confirmStop service the
// backup is stopped unasked.
bool BackupWizardView::mayClose()
{
    if (!viewModel_->isRunning())
        return true;
    if (parts_.confirmStop && !parts_.confirmStop(this))
        return false;
    cancelBackup();
    return true;
}

// A hide event can also come from the window system while the window still counts as shown.
// isHidden() is true only after an explicit hide, which closing causes, so the other cases leave
// the backup running.
void BackupWizardView::hideEvent(QHideEvent* event)
{
    // Closing the window ends a running backup; a window merely minimised
    // keeps it.
    if (!window()->isMinimized() && window()->isHidden())
        cancelBackup();
    QWidget::hideEvent(event);
}

// In the backup step the web view shows only while a board is current; when there is none, the
// step gets the whole height.
bool BackupWizardView::showsWebView() const
{
    const BackupWizardStep step = viewModel_->step();
    return step == BackupWizardStep::signIn || (step == BackupWizardStep::backup && viewModel_->currentBoard());
}

void BackupWizardView::refresh()
{
    const BackupWizardStep step = viewModel_->step();
    // The enum value is used as page index, so the pages added in build() must keep the order of
    // BackupWizardStep.
    steps_->setCurrentIndex(int(step));
    const bool web = showsWebView();
    webSlot_->setVisible(web);
    if (parts_.driver && parts_.driver->webView())
        parts_.driver->webView()->setAccessibleName(step == BackupWizardStep::signIn ? QStringLiteral("Miro")
                                                                                     : QString());
    // The step takes the room the web view leaves. While signing in the step is
    // one header row: the stack would otherwise keep the height of its
    // tallest page and squeeze the login page.
    const bool headerOnly = web && step == BackupWizardStep::signIn;
    // With stretch 1 against the web slot's 3, a backup in progress gets about a quarter of the
    // height: of 600 pixels, roughly 150 for the step and 450 for the page. Stretch 0 leaves the
    // slot all the spare room.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->setStretchFactor(steps_, headerOnly ? 0 : 1);
    // Reads the current page's height, so it must follow setCurrentIndex() above. QWIDGETSIZE_MAX
    // lifts the limit again for the other steps.
    steps_->setMaximumHeight(headerOnly ? steps_->currentWidget()->sizeHint().height() : QWIDGETSIZE_MAX);
    loadingState_->setCurrentIndex(viewModel_->errorMessage() ? 1 : 0);
    loadingError_->setText(viewModel_->errorMessage().value_or(QString()));
    if (step == BackupWizardStep::backup)
        refreshBackup();
    if (step == BackupWizardStep::done)
        refreshDone();
}

// Each board counts twice in the bar, once as started and once as finished. With 4 boards, 2
// started and 1 finished, the range is 0 to 8 and the value 3, the heading says "Saved 1 of 4",
// the line "Copying 3 of 4" and the counts "3 left".
void BackupWizardView::refreshBackup()
{
    const int total = int(viewModel_->queue().size());
    const int finished = viewModel_->finishedCount();
    const int started = viewModel_->startedCount();
    savedHeading_->setText(QStringLiteral("Saved %1 of %2").arg(finished).arg(total));
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty queue gets 0 to 1.
    progress_->setRange(0, total == 0 ? 1 : 2 * total);
    progress_->setValue(started + finished);
    const std::optional<MiroBoardSummary> current = viewModel_->currentBoard();
    currentSpinner_->setVisible(current.has_value());
    // The title is appended after arg() has run, so a title that contains %1 is shown as written.
    // The images line below does the same.
    currentLine_->setText(current ? QStringLiteral("Copying %1 of %2: ").arg(started + 1).arg(total) + current->title
                                  : QStringLiteral("All boards copied"));
    const std::optional<MiroImageProgress>& images = viewModel_->imageProgress();
    imagesSpinner_->setVisible(images.has_value());
    imagesLine_->setText(images ? QStringLiteral("Images for ") + images->title
                                      + QStringLiteral(": %1 of %2").arg(images->done).arg(images->total)
                                : QStringLiteral("No images waiting"));
    countsLine_->setText(QStringLiteral("%1 saved, %2 with problems, %3 left")
                             .arg(viewModel_->savedCount())
                             .arg(viewModel_->problemRecords().size())
                             .arg(total - finished));
    noticeLine_->setText(viewModel_->notice().value_or(QString()));
    noticeLine_->setVisible(viewModel_->notice().has_value());
}

void BackupWizardView::refreshDone()
{
    doneTitle_->setText(viewModel_->wasCancelled() ? QStringLiteral("Backup cancelled")
                                                   : QStringLiteral("Backup finished"));
    doneSummary_->setText(QStringLiteral("%1 of %2 boards saved completely.")
                              .arg(viewModel_->savedCount())
                              .arg(viewModel_->queue().size()));
    doneError_->setVisible(viewModel_->errorMessage().has_value());
    doneErrorText_->setText(viewModel_->errorMessage().value_or(QString()));
    doneNotice_->setVisible(viewModel_->notice().has_value());
    doneNotice_->setText(viewModel_->notice().value_or(QString()));
    // The list is rebuilt at each refresh of this step, so clearing it first prevents duplicate
    // rows.
    problems_->clear();
    const std::vector<MiroBackupRecord> problems = viewModel_->problemRecords();
    problems_->setVisible(!problems.empty());
    for (const MiroBackupRecord& record : problems) {
        auto* row = new QWidget(problems_);
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(8, 4, 8, 4);
        column->setSpacing(2);
        QLabel* title = backup::plainLabel(record.board.title, QFont(), row);
        QLabel* detail = backup::plainLabel(record.error.value_or(rawValue(record.status)), Typography::caption().font,
                                            row);
        backup::makeSecondary(*detail);
        column->addWidget(title);
        column->addWidget(detail);
        auto* item = new QListWidgetItem(problems_);
        item->setData(Qt::UserRole, record.board.id);
        // The list does not measure a row's widget, so the item needs the size given. It is taken
        // after both labels are in the layout, otherwise it would be too small.
        item->setSizeHint(row->sizeHint());
        problems_->setItemWidget(item, row);
    }
    const bool unfinished = !viewModel_->unfinishedBoards().empty();
    // The button shows only when boards are left to do; "Resume" after a cancelled run and "Retry
    // Unfinished" after one that ended by itself start the same action.
    retryButton_->setVisible(unfinished);
    retryButton_->setText(viewModel_->wasCancelled() ? QStringLiteral("Resume") : QStringLiteral("Retry Unfinished"));
}

} // namespace zuvo
