// The backup window against the fake Miro pages in a real window: signing in
// inside the driver's own web view, the listing, ticking, a run that captures
// board pages shown in that view, and the result. Each step is grabbed to PNG.
#include "core/Backup/BackupTestSupport.h"
#include "ui/Backup/BackupWizardPickView.h"
#include "ui/Backup/BackupWizardView.h"
#include "WizardTestServices.h"
#include "ui/MiroWindow/MiroWebTestSupport.h"
#include "support/EventWait.h"
#include "support/SettingsSandbox.h"
#include "support/TempDir.h"

#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using Step = BackupWizardStep;

namespace {

class BackupWizardWindowTest : public MiroWebTest {
protected:
    void SetUp() override
    {
        webDriver = std::shared_ptr<MiroWebDriver>(new MiroWebDriver(service, hosts, profile.get()),
                                                   [](MiroWebDriver* d) { d->deleteLater(); });
        webDriver->setTiming(wizardDriverTiming());
        auto downloader = std::make_shared<MiroAssetDownloader>(fakeTransport(server),
                                                                std::make_shared<FixedSession>(QStringLiteral("sid=1")),
                                                                MiroAssetDownloader::Delays{}, service);
        view = std::make_unique<BackupWizardView>(
            wizardServices(webDriver, std::move(downloader), environment.libraryService(), backupDir.path()));
        view->resize(1000, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void TearDown() override
    {
        view.reset();
        webDriver.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("ZUVO_SCREENSHOTS", QDir::tempPath() + "/zuvo-backup-window");
        QDir().mkpath(folder);
        // The pictures are for people to look at; the web view paints from
        // another process, which tells nothing of it, so it gets a while.
        runEventsFor(300);
        EXPECT_TRUE(view->grab().save(folder + "/" + name + ".png"));
    }

    SettingsSandbox settings; // the wizard marks itself seen there
    TempDir backupDir;
    AppEnvironment environment{true};
    std::shared_ptr<MiroWebDriver> webDriver;
    std::unique_ptr<BackupWizardView> view;
};

TEST_F(BackupWizardWindowTest, SignsInListsPicksAndBacksUpInTheDriversOwnView)
{
    BackupWizardViewModel* model = view->viewModel();
    EXPECT_EQ(webDriver->webView()->parentWidget(), view->webViewSlot());
    EXPECT_FALSE(webDriver->webView()->isVisible());
    shoot("1-welcome");

    pages->loginShowsForm = true;
    view->continueToSignIn();
    ASSERT_TRUE(waitForPath(webDriver->page(), "/login/"));
    // The sign-in page shows in the wizard, laid out at a usable height.
    EXPECT_TRUE(waitUntil([&] { return webDriver->webView()->isVisible() && webDriver->webView()->height() > 200; }))
        << webDriver->webView()->isVisible() << " " << webDriver->webView()->height();
    shoot("2-sign-in");

    // Signing in reaches a signed-in page; the hook lists without further input.
    webDriver->page()->load(service.url("/login/").toString() + "?submit=1");
    ASSERT_TRUE(waitUntil([&] { return model->step() == Step::pick; }, 60000))
        << model->errorMessage().value_or("").toStdString();
    EXPECT_FALSE(webDriver->webView()->isVisible());
    EXPECT_EQ(model->boards().size(), 4u);
    shoot("3-pick");

    pages->counts["b1"] = {3, 3};
    pages->counts["b2"] = {2, 2};
    ASSERT_EQ(model->ticked(), (std::set<QString>{"b1", "b2"}));
    view->pickView()->backUpButton()->click();
    ASSERT_EQ(model->step(), Step::backup);
    ASSERT_TRUE(waitUntil([&] { return webDriver->page()->url().path().contains("b1"); }, 60000));
    EXPECT_TRUE(webDriver->webView()->isVisible()); // the board being copied is shown
    shoot("4-backup");

    ASSERT_TRUE(waitUntil([&] { return model->step() == Step::done; }, 120000));
    EXPECT_FALSE(model->errorMessage()) << model->errorMessage()->toStdString();
    EXPECT_EQ(model->savedCount(), 2);
    EXPECT_FALSE(webDriver->webView()->isVisible());
    EXPECT_TRUE(QFile::exists(backupDir.path() + "/Zuvo Backup/manifest.json"));
    EXPECT_EQ(environment.libraryService()->repository().boards().size(), 2u);
    shoot("5-done");
}

} // namespace
