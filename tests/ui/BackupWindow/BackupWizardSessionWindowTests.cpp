// The backup window with the application's own session: the downloader reads
// the cookies of a persistent web profile kept in the test's folder, and the
// fake service hands image metadata and files to a signed-in session only. A
// user signed in once backs up images in a later window of the same run and
// after the profile started again, without signing in anew.
#include "core/Backup/BackupTestSupport.h"
#include "core/Backup/Manifest/MiroBackupManifest.h"
#include "core/Miro/Session/StoredCookies.h"
#include "core/Miro/Transport/QtNetworkMiroTransport.h"
#include "core/Model/Files/AtomicFile.h"
#include "ui/Backup/BackupWizardPickView.h"
#include "ui/Backup/BackupWizardView.h"
#include "WizardTestServices.h"
#include "ui/Miro/MiroWebProfile.h"
#include "ui/Miro/WebEngineMiroSession.h"
#include "ui/MiroWindow/MiroWebTestSupport.h"
#include "support/SettingsSandbox.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <QPushButton>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using Step = BackupWizardStep;

namespace {

// Named per test: test programs run side by side, and a profile's cache
// lives beside the program's data under its name.
QString profileName()
{
    return QStringLiteral("WizardSessionTest-")
           + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The test's profile: its cookies in the test's folder, no disk cache to
// carry pages from one run to the next. A page loaded the moment a stored
// profile starts can stall in the engine (its first request is made and never
// sent), so the profile gets a second to start; nothing tells when it has.
QWebEngineProfile* testProfile(const QString& storage)
{
    QWebEngineProfile* profile = makeMiroWebProfile(profileName(), storage, nullptr);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    runEventsFor(1000);
    return profile;
}

class BackupWizardSessionTest : public MiroWebTest {
protected:
    void SetUp() override
    {
        pages->counts = {{"b1", {2, 2}}, {"b2", {1, 1}}};
        pages->images = {{"b1", {"i1", "i2"}}, {"b2", {"i3"}}};
        web = testProfile(storage.path());
    }

    void TearDown() override
    {
        closeWizard();
        delete web;
    }

    // A window as the application builds one, over the test's profile.
    void openWizard(const QString& folder)
    {
        webDriver = std::shared_ptr<MiroWebDriver>(new MiroWebDriver(service, hosts, web),
                                                   [](MiroWebDriver* d) { d->deleteLater(); });
        webDriver->setTiming(wizardDriverTiming());
        auto downloader = std::make_shared<MiroAssetDownloader>(
            std::make_shared<QtNetworkMiroTransport>(service, FakeMiroServer::trustedCertificates()),
            std::make_shared<WebEngineMiroSession>(web, service), MiroAssetDownloader::Delays{}, service);
        view = std::make_unique<BackupWizardView>(
            wizardServices(webDriver, std::move(downloader), environment.libraryService(), folder));
        view->resize(1000, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void closeWizard()
    {
        view.reset();
        webDriver.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // "Continue" on the welcome step, then on to the picking step.
    void toPick()
    {
        view->continueToSignIn();
        ASSERT_TRUE(waitUntil([&] { return view->viewModel()->step() == Step::pick; }, 60000))
            << "step " << int(view->viewModel()->step()) << " at " << webDriver->page()->url().toString().toStdString()
            << ": " << view->viewModel()->errorMessage().value_or("").toStdString() << requestLog().toStdString();
    }

    // Backs up the boards ticked at first (b1 and b2) into the window's folder.
    void backUpTicked()
    {
        BackupWizardViewModel* model = view->viewModel();
        ASSERT_EQ(model->ticked(), (std::set<QString>{"b1", "b2"}));
        view->pickView()->backUpButton()->click();
        ASSERT_TRUE(waitUntil([&] { return model->step() == Step::done; }, 120000));
        EXPECT_FALSE(model->errorMessage()) << model->errorMessage()->toStdString();
        EXPECT_FALSE(model->notice()) << model->notice()->toStdString();
    }

    // Each board is done in the folder's manifest with its images on disk.
    void expectImagesSaved(const QString& folder)
    {
        const QString root = folder + "/Zuvo Backup";
        const MiroBackupManifest manifest = MiroBackupManifest::decode(readWholeFile(root + "/manifest.json"));
        const std::map<QString, QStringList> expected = {{"b1", {"i1", "i2"}}, {"b2", {"i3"}}};
        for (const auto& [board, images] : expected) {
            const MiroBackupRecord* record = manifest.record(board);
            ASSERT_TRUE(record) << board.toStdString();
            EXPECT_EQ(record->status, MiroBackupStatus::done)
                << board.toStdString() << ": " << record->error.value_or("").toStdString();
            for (const QString& image : images)
                EXPECT_TRUE(QFileInfo(root + "/" + record->path.value_or("") + "/assets/" + image + ".png").isFile())
                    << image.toStdString();
        }
    }

    QString requestLog() const
    {
        QString log;
        for (const FakeRequest& request : server.requests())
            log += "\n  " + request.path + "?" + request.query + " cookies " + request.cookieNames.join(",");
        return log;
    }

    int signInsSubmitted() const
    {
        int submitted = 0;
        for (const FakeRequest& request : server.requestsTo("/login/"))
            submitted += request.query.contains("submit") ? 1 : 0;
        return submitted;
    }

    // From here on a new sign-in would stop at the form: only a session
    // already held reaches the boards.
    void requireTheHeldSession()
    {
        pages->loginSeesSession = true;
        pages->loginShowsForm = true;
        server.clearLog();
    }

    SettingsSandbox settings; // the wizard marks itself seen there
    TempDir storage;
    TempDir firstFolder;
    TempDir secondFolder;
    AppEnvironment environment{true};
    QWebEngineProfile* web = nullptr;
    std::shared_ptr<MiroWebDriver> webDriver;
    std::unique_ptr<BackupWizardView> view;
};

TEST_F(BackupWizardSessionTest, ASecondWindowOfTheSameRunBacksUpImagesWithTheHeldSession)
{
    openWizard(firstFolder.path());
    toPick();
    backUpTicked();
    expectImagesSaved(firstFolder.path());
    closeWizard();

    requireTheHeldSession();
    openWizard(secondFolder.path());
    toPick();
    backUpTicked();
    expectImagesSaved(secondFolder.path());
    EXPECT_EQ(signInsSubmitted(), 0);
    EXPECT_FALSE(server.requestsTo("/img/i1").empty());
    for (const FakeRequest& request : server.requestsTo("/img/i1"))
        EXPECT_TRUE(request.cookieNames.contains("session"));
}

TEST_F(BackupWizardSessionTest, AfterTheProfileStartsAgainTheStoredSessionBacksUpImages)
{
    pages->lastingSession = true;
    openWizard(firstFolder.path());
    toPick(); // signed in; nothing backed up yet
    closeWizard();

    // The profile closes (the engine writes its cookies out) and starts again.
    delete web;
    web = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const MiroCookie& cookie : readStoredCookies(storedCookieFile(storage.path()), false))
                if (cookie.name == "session")
                    return true;
            return false;
        },
        20000));
    web = testProfile(storage.path());

    requireTheHeldSession();
    openWizard(secondFolder.path());
    toPick();
    backUpTicked();
    expectImagesSaved(secondFolder.path());
    EXPECT_EQ(signInsSubmitted(), 0);
}

} // namespace
