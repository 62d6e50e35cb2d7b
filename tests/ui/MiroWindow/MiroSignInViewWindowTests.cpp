#include "MiroWebTestSupport.h"

#include "ui/Miro/MiroSignInView.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEngineView>

using namespace zuvo;
using namespace zuvo::test;

namespace {

class MiroSignInViewTest : public MiroWebTest {};

TEST_F(MiroSignInViewTest, ClosesOnceWhenTheViewReachesAnAppPage)
{
    pages->loginShowsForm = true;
    int done = 0;
    MiroSignInView sheet([&] { ++done; }, service, profile.get());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_GE(sheet.width(), 720);
    EXPECT_GE(sheet.height(), 600);
    sheet.resize(300, 200);
    EXPECT_GE(sheet.width(), 720);
    EXPECT_GE(sheet.height(), 600);

    QWebEnginePage* page = sheet.webView()->page();
    ASSERT_TRUE(waitForContent(page, "Log in to Miro"));
    runEventsFor(200); // a bounded wait: the login page is not an app page
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(sheet.isVisible());

    const QImage shot = sheet.grab().toImage();
    shot.save(QDir::temp().filePath("zuvo-miro-sign-in.png"));
    EXPECT_FALSE(shot.isNull());

    QUrl submit = service.url("/login/");
    submit.setQuery("submit=1");
    page->load(submit);
    ASSERT_TRUE(waitUntil([&] { return done == 1; }, 20000)) << page->url().toString().toStdString();
    EXPECT_FALSE(sheet.isVisible());
    // Later app pages, a press of Done and a close do nothing more.
    page->load(service.url("/app/dashboard/"));
    ASSERT_TRUE(waitForContent(page, "Dashboard"));
    sheet.doneButton()->click();
    sheet.reject();
    runEventsFor(200); // a bounded wait: nothing more may end the sheet
    EXPECT_EQ(done, 1);
}

TEST_F(MiroSignInViewTest, DoneAndReturnEndTheSheetOnce)
{
    pages->loginShowsForm = true;
    struct Case {
        const char* name;
        std::function<void(MiroSignInView&)> act;
    };
    const Case cases[] = {
        {"Done", [](MiroSignInView& sheet) { sheet.doneButton()->click(); }},
        {"Return", [](MiroSignInView& sheet) { QTest::keyClick(&sheet, Qt::Key_Return); }},
        {"closed", [](MiroSignInView& sheet) { sheet.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int done = 0;
        MiroSignInView sheet([&] { ++done; }, service, profile.get());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        sheet.activateWindow();
        sheet.doneButton()->setFocus();
        c.act(sheet);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(sheet.isVisible());
        sheet.doneButton()->click();
        EXPECT_EQ(done, 1);
    }
}

TEST_F(MiroSignInViewTest, EscapeCancelsTheSheetWithoutDone)
{
    pages->loginShowsForm = true;
    int done = 0;
    MiroSignInView sheet([&] { ++done; }, service, profile.get());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.activateWindow();
    ASSERT_TRUE(waitForContent(sheet.webView()->page(), "Log in to Miro"));
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // A sign-in that completes afterwards does not count either.
    QUrl submit = service.url("/login/");
    submit.setQuery("submit=1");
    sheet.webView()->page()->load(submit);
    ASSERT_TRUE(waitForContent(sheet.webView()->page(), "Dashboard"));
    EXPECT_EQ(done, 0);
}

TEST_F(MiroSignInViewTest, AnOtherHostDoesNotEndTheSheet)
{
    pages->loginShowsForm = true;
    int done = 0;
    MiroSignInView sheet([&] { ++done; }, service, profile.get());
    sheet.show();
    QWebEnginePage* page = sheet.webView()->page();
    ASSERT_TRUE(waitForContent(page, "Log in to Miro"));
    // 127.0.0.1 plays an outside identity provider: same server, another host.
    page->load(server.url("127.0.0.1", "/app/dashboard/"));
    ASSERT_TRUE(waitUntil([&] { return page->url().host() == "127.0.0.1"; }, 10000));
    runEventsFor(1000); // a bounded wait: another host's app page must not end the sheet
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(MiroSignInViewTest, ALoginPageThatDoesNotLoadIsStoppedAfterTheTimeoutAndDoneStillWorks)
{
    pages->loginStalls = true;
    // A time-out this short ends before the engine reports the load's start
    // on a loaded machine, and the load is stopped all the same.
    for (const int timeoutMs : {1, 300}) {
        SCOPED_TRACE(timeoutMs);
        int done = 0;
        MiroSignInView sheet([&] { ++done; }, service, profile.get(), nullptr, std::chrono::milliseconds(timeoutMs));
        QSignalSpy stopped(&sheet, &MiroSignInView::loadStopped);
        EXPECT_TRUE(sheet.isLoading());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        ASSERT_TRUE(waitUntil([&] { return stopped.count() == 1; }));
        // Whatever the engine still reports of the stopped load ends with it stopped.
        EXPECT_TRUE(waitUntil([&] { return !sheet.isLoading(); }));
        EXPECT_EQ(done, 0);
        sheet.doneButton()->click();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(stopped.count(), 1);
    }
}

} // namespace
