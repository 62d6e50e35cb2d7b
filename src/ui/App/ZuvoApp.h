#pragma once
// The application: one per process. It makes sure it is the only one running
// on its data folder, opens the library (a store that cannot be opened is
// reported and ends the process with status 1, the file left as it is), builds
// the main window's library view model, the main window with its menus, the
// backup window scene and the updater, and connects them. It owns them all, in
// an order that lets each go while what it uses is still there. Main thread only.
#include "ui/App/AppCommands.h"
#include "core/Library/RepairProblem.h"
#include "core/Model/Result.h"
#include "core/Model/Settings/AppSettings.h"
#include "ui/App/MainWindow.h"

#include <QObject>

#include <memory>
#include <optional>

namespace zuvo {

class AppEnvironment;
class AppInstance;
class AppUpdater;
class BackupWindowScene;
class BundleTemporarySweep;
class FontDatabaseWarmUp;
class LibraryViewModel;

class ZuvoApp final : public QObject {
    Q_OBJECT

public:
    // What the process needs before its QApplication is made: the web
    // engine's settings, the application's names and the reading of the
    // system's fonts, which starts while the QApplication is built.
    static void prepareProcess();

    ZuvoApp();
    ~ZuvoApp() override;

    // Starts the application and runs it; the process's exit status.
    int run();
    // Starts the application up to its shown main window without running the
    // event loop; the exit status when it cannot go on (another instance took
    // over, or the library cannot be opened).
    std::optional<int> start();

    MainWindow* mainWindow() const { return mainWindow_.get(); }
    AppCommands* commands() const { return commands_.get(); }
    BackupWindowScene& backupWindow() const { return *backup_; }
    // The focused window's library and canvas: the main window's while it (or
    // one of its dialogs) is active, none while another window is.
    FocusedValues focusedValues() const;
    // The same for any active window and main window.
    static FocusedValues focusedValuesFor(QWidget* activeWindow, MainWindow* mainWindow);

private:
    // Opens the store and the boards; a failure says, for the user, what went wrong.
    Result<> openEnvironment();
    // Builds the windows, meeting the font reading before the first of them.
    void buildWindows(FontDatabaseWarmUp& fonts);
    // Tells the user, in one alert, what the start-up repair left as it was.
    void reportRepairProblems(const std::vector<RepairProblem>& problems);
    void raiseMainWindow();
    void quit();

    // Runs, when the application goes, the deletions that the windows below
    // it deferred (the backup window's web driver), while the environment is
    // still there: after the event loop has ended nothing else runs them.
    struct DeferredDeletions {
        DeferredDeletions() = default;
        DeferredDeletions(const DeferredDeletions&) = delete;
        DeferredDeletions& operator=(const DeferredDeletions&) = delete;
        ~DeferredDeletions();
    };

    // Members go in reverse order: the commands stop following the focus
    // before the windows go, the main window before the view model it shows,
    // and the Miro web pages before the web profile the environment keeps.
    AppSettings settings_;
    std::unique_ptr<AppInstance> instance_;
    std::unique_ptr<AppEnvironment> environment_;
    std::unique_ptr<BundleTemporarySweep> sweep_;
    std::unique_ptr<AppUpdater> updater_;
    DeferredDeletions deferredDeletions_;
    std::unique_ptr<BackupWindowScene> backup_;
    std::unique_ptr<LibraryViewModel> library_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<AppCommands> commands_;
};

} // namespace zuvo
