#pragma once
// The whole content of the "Back Up from Miro" window: the wizard's current
// step above the web driver's one web view, which takes room only while the
// user signs in or a board is being captured. Builds its own Miro connection
// (driver, downloader, runner) and owns the wizard model. Tells
// `miroBackupDidSave` whenever boards may have entered the library, so the
// application can announce it to every library window.
#include "core/Backup/Wizard/BackupWizardViewModel.h"
#include "ui/Style/FileManagerReveal.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace zuvo {

class AppEnvironment;
class LibraryService;
class MiroWebDriver;
class BackupWizardPickView;

// What the window is built from; the standard parts talk to Miro, tests give
// their own.
struct BackupWizardServices {
    std::shared_ptr<MiroWebDriver> driver; // its web view is shown; may be null
    std::shared_ptr<MiroBoardListing> listing;
    std::shared_ptr<MiroBoardCapturing> capturer;
    std::shared_ptr<MiroAssetDownloading> downloader;
    std::shared_ptr<LibraryService> library;
    std::shared_ptr<ProcessActivity> activity;
    std::function<QDateTime()> now;
    bool isMiroInstalled = false;
    // Asks for the backup folder; none when the user cancels.
    std::function<std::optional<QString>(QWidget* parent)> chooseFolder;
    // Shows the backup folder; where it cannot, the window says where it is.
    FileManagerReveal fileManager;
    // Asks whether to stop the running backup (the window is being closed);
    // true stops it. None asks nothing and stops.
    std::function<bool(QWidget* parent)> confirmStop;
};

class BackupWizardView final : public QWidget {
    Q_OBJECT

public:
    static const QString miroDesktopIdentifier; // "com.electron.realtimeboard"

    static BackupWizardServices standardServices(const std::shared_ptr<LibraryService>& library);

    explicit BackupWizardView(AppEnvironment& environment, QWidget* parent = nullptr);
    explicit BackupWizardView(BackupWizardServices parts, QWidget* parent = nullptr);
    ~BackupWizardView() override;

    BackupWizardViewModel* viewModel() const { return viewModel_; }
    BackupWizardPickView* pickView() const { return pickView_; }
    // The slot the driver's web view lives in, shown only while it matters.
    QWidget* webViewSlot() const { return webSlot_; }
    bool showsWebView() const;
    // The alert the window shows while it is open (for tests), else null.
    QMessageBox* alert() const { return alert_; }

    // The window's actions, as its buttons call them.
    void skip();
    void continueToSignIn();
    void confirmSignedIn();
    void retryListing();
    void signInAgain();
    void chooseFolder();
    void folderChosen(const std::optional<QString>& folder);
    void cancelBackup();
    void retryUnfinished();
    void redoBackup();
    void chooseBoards();
    void showInFileManager();
    void openLibrary();

    // Whether the window may close now: while a backup runs, only when the
    // user agrees to stop it, which then stops it. The backup window asks
    // through the meta-object, knowing no more of its content.
    Q_INVOKABLE bool mayClose();

signals:
    void miroBackupDidSave();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    QWidget* buildWelcome();
    QWidget* buildSignIn();
    QWidget* buildLoading();
    QWidget* buildBackup();
    QWidget* buildDone();
    void installSignInHook();
    void loadPage(const QUrl& url);
    void refresh();
    void refreshBackup();
    void refreshDone();

    BackupWizardServices parts_;
    BackupWizardViewModel* viewModel_ = nullptr;
    BackupWizardPickView* pickView_ = nullptr;
    QStackedWidget* steps_ = nullptr;
    QWidget* webSlot_ = nullptr;

    QStackedWidget* loadingState_ = nullptr;
    QLabel* loadingError_ = nullptr;
    QLabel* savedHeading_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QWidget* currentSpinner_ = nullptr;
    QLabel* currentLine_ = nullptr;
    QWidget* imagesSpinner_ = nullptr;
    QLabel* imagesLine_ = nullptr;
    QLabel* countsLine_ = nullptr;
    QLabel* noticeLine_ = nullptr;
    QLabel* doneTitle_ = nullptr;
    QLabel* doneSummary_ = nullptr;
    QWidget* doneError_ = nullptr;
    QLabel* doneErrorText_ = nullptr;
    QLabel* doneNotice_ = nullptr;
    QListWidget* problems_ = nullptr;
    QPushButton* retryButton_ = nullptr;
    QPointer<QMessageBox> alert_;
};

} // namespace zuvo
