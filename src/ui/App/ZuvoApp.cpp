#include "ui/App/ZuvoApp.h"

#include "core/Miro/Assets/MiroAssetDownloader.h"
#include "core/Miro/MiroPasteViewModel.h"
#include "core/Miro/Transport/QtNetworkMiroTransport.h"
#include "core/Library/Environment/AppEnvironment.h"
#include "core/Library/BundleTemporarySweep.h"
#include "core/Library/LibraryChangeEvents.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Model/Error.h"
#include "core/Model/Background/ThreadBudget.h"
#include "ui/App/AboutBox.h"
#include "ui/App/Log/AppLog.h"
#include "ui/App/AppInstance.h"
#include "ui/App/AppUpdater.h"
#include "ui/App/BackupWindowScene.h"
#include "ui/App/MainWindow.h"
#include "ui/App/RootView.h"
#include "ui/App/StartProbe.h"
#include "ui/App/WebSide.h"
#include "ui/App/WebSideSession.h"
#include "ui/Style/PlainTextAlert.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/MiroPaste/MiroPasteBanner.h"
#include "ui/Style/ApplicationPalette.h"
#include "ui/Style/ApplicationStyle.h"
#include "ui/Style/FontDatabaseWarmUp.h"
#include "ui/Style/ApplicationAccessible.h"
#include "ui/Style/KeyboardMenus.h"
#include "ui/Style/LineEditBackspace.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>

#include <unistd.h>

namespace zuvo {

namespace {

// The dialog of a start that cannot go on; also written to standard error.
void reportFatal(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zuvo"), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString storeLocation()
{
    try {
        return defaultStoreURL();
    } catch (...) {
        // The message goes out without the path; the log says why.
        qCWarning(lcApp) << "The library's location is unknown:" << describeFailure(std::current_exception());
        return QString();
    }
}

// What the backup window shows when the web side cannot be loaded.
QWidget* webSideProblemView(QWidget* parent)
{
    auto* label = new QLabel(WebSide::problem(), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(40);
    return label;
}

// The image downloader of pastes and missing pictures: the https transport
// aimed at the configured Miro service, the session of the web side (loaded
// at the first download), and retries after 1 s and 4 s.
std::shared_ptr<MiroAssetDownloader> makeAssetDownloader()
{
    const MiroService service = MiroService::fromSettings();
    return std::make_shared<MiroAssetDownloader>(std::make_shared<QtNetworkMiroTransport>(service),
                                                 std::make_shared<WebSideSession>(service),
                                                 MiroAssetDownloader::standardRetryDelays(), service);
}

} // namespace

void ZuvoApp::prepareProcess()
{
    // Chromium refuses to start its sandbox for the superuser and ends the
    // whole process when a web view first starts; as root the Miro web views
    // run unsandboxed instead, so the library and its boards stay usable.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setApplicationName(QStringLiteral("Zuvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zuvo"));
    FontDatabaseWarmUp::startWithApplication();
    // Before anything runs on Qt's shared pool (an import, the raster
    // engine's fills); the painting threads add themselves as they start.
    ThreadBudget::machine().sizeSharedPool(0);
    // Before the accessibility bridge first asks for the application's node.
    ApplicationAccessible::install();
}

ZuvoApp::ZuvoApp() : settings_(QStringLiteral("Zuvo"), QStringLiteral("Zuvo")) {}

ZuvoApp::~ZuvoApp() = default;

ZuvoApp::DeferredDeletions::~DeferredDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int ZuvoApp::run()
{
    if (const std::optional<int> status = start())
        return *status;
    return QApplication::exec();
}

std::optional<int> ZuvoApp::start()
{
    StartProbe::installIfAsked();
    ApplicationStyle::apply();
    ApplicationPalette::apply();
    KeyboardMenus::install();
    LineEditBackspace::install();
    // The fonts are read while the library opens and its view model is
    // built (begun while the QApplication was made, when prepareProcess
    // asked for it).
    FontDatabaseWarmUp fonts;
    // Ends the start with an alert, built once the fonts are read.
    const auto fail = [&fonts](const QString& text) {
        fonts.wait();
        reportFatal(text);
        return 1;
    };
    // The folder that holds the store and the boards ("Zuvo" in the data home).
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return fail(QStringLiteral("There is no folder for the application's data."));
    instance_ = std::make_unique<AppInstance>(dataHome + QStringLiteral("/Zuvo"));
    switch (instance_->start()) {
    case AppInstance::Outcome::handedOver:
        return 0;
    case AppInstance::Outcome::failed:
        return fail(instance_->problem());
    case AppInstance::Outcome::first:
        break;
    }
    if (const Result<> opened = openEnvironment(); !opened)
        return fail(opened.error());
    buildWindows(fonts);
    return std::nullopt;
}

Result<> ZuvoApp::openEnvironment()
{
    try {
        environment_ = std::make_unique<AppEnvironment>(false);
        return {};
    } catch (const Error& e) {
        QString text = e.description();
        if (const QString path = storeLocation(); !path.isEmpty())
            text += QStringLiteral("\n\n") + path;
        return Failure{text};
    }
}

void ZuvoApp::buildWindows(FontDatabaseWarmUp& fonts)
{
    updater_ = std::make_unique<AppUpdater>();
    // The backup wizard; what it adds to the library reaches every library window.
    backup_ = std::make_unique<BackupWindowScene>([this](QWidget* parent) -> QWidget* {
        WebSide* web = WebSide::shared();
        if (!web)
            return webSideProblemView(parent);
        return web->makeBackupWizard(
            *environment_, [] { LibraryChangeEvents::shared().postMiroBackupDidSave(); }, parent);
    });
    commands_ = std::make_unique<AppCommands>(
        *updater_, AppCommands::Hooks{[this] { return focusedValues(); }, [this] { backup_->open(); },
                                      [this] { quit(); }, [this] { AboutBox::make(mainWindow_.get())->open(); }});
    // Pasted Miro content and missing pictures download with the web session;
    // the editor shows their banner and asks for a sign-in when refused.
    BoardEditorView::setPasteBannerFactory(MiroPasteBanner::factory());
    BoardEditorView::setSignInSheetFactory([](std::function<void()> finished, QWidget* parent) -> QWidget* {
        WebSide* web = WebSide::shared();
        QWidget* sheet = web ? web->makeSignInSheet(std::move(finished), MiroService::fromSettings(), parent)
                             : makePlainTextAlert(QStringLiteral("Zuvo"), WebSide::problem(), parent);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose); // also when dismissed with Escape
        return sheet;
    });
    library_ = std::make_unique<LibraryViewModel>(environment_->libraryService(), settings_,
                                                  makeMiroPasteModelFactory(makeAssetDownloader()));
    // What comes before draws no text; the window's widgets measure theirs
    // as they are made.
    fonts.wait();
    mainWindow_ = std::make_unique<MainWindow>(*library_, settings_);
    mainWindow_->installMenus(*commands_);
    RootView& root = mainWindow_->rootView();
    backup_->setAnchor(mainWindow_.get());
    connect(&root, &RootView::backupWindowRequested, backup_.get(), &BackupWindowScene::open);
    connect(&root, &RootView::focusedValuesChanged, commands_.get(), &AppCommands::refresh);
    connect(mainWindow_.get(), &MainWindow::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(instance_.get(), &AppInstance::raiseRequested, this, &ZuvoApp::raiseMainWindow);
    // A quit that bypasses the window (the session ending) still writes the open board.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { library_->closeBoard(); });
    mainWindow_->show();
    // Without a window manager nothing else gives the window the keyboard, and
    // its shortcuts would wait for a click; the platform activates it once it
    // is mapped.
    mainWindow_->activateWindow();
    commands_->refresh();
    reportRepairProblems(environment_->repairProblems());
    sweep_ = std::make_unique<BundleTemporarySweep>(environment_->libraryService());
    connect(sweep_.get(), &BundleTemporarySweep::finished, this, &ZuvoApp::reportRepairProblems);
    sweep_->start();
}

void ZuvoApp::reportRepairProblems(const std::vector<RepairProblem>& problems)
{
    if (problems.empty())
        return;
    QMessageBox* alert = makePlainTextAlert(repairReportTitle(), repairReportText(problems), mainWindow_.get());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert->open();
}

FocusedValues ZuvoApp::focusedValues() const
{
    return focusedValuesFor(QApplication::activeWindow(), mainWindow_.get());
}

FocusedValues ZuvoApp::focusedValuesFor(QWidget* activeWindow, MainWindow* mainWindow)
{
    if (!mainWindow || !activeWindow)
        return {};
    // A dialog of the main window keeps it focused; the backup window does not.
    for (QWidget* w = activeWindow; w; w = w->parentWidget())
        if (w == mainWindow)
            return {&mainWindow->library(), mainWindow->rootView().canvasController(), &mainWindow->rootView()};
    return {};
}

void ZuvoApp::raiseMainWindow()
{
    if (!mainWindow_)
        return;
    if (mainWindow_->isMinimized())
        mainWindow_->showNormal();
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void ZuvoApp::quit()
{
    if (mainWindow_)
        mainWindow_->close(); // quits once the board is let go
    else
        QCoreApplication::quit();
}

} // namespace zuvo
