#pragma once
// A loopback fake of Miro's pages and a private web profile for the web-view
// tests, with the settings that make Chromium run here and trust the fake's
// certificate, and helpers that run page scripts and coroutines to their end.
#include "core/Miro/Listing/MiroListingHosts.h"
#include "core/Miro/Transport/MiroService.h"
#include "support/EventWait.h"
#include "support/FakeMiroPages.h"
#include "support/FakeMiroServer.h"
#include "ui/Miro/MiroPageScriptRunner.h"
#include "ui/Miro/MiroBackupWebView.h"
#include "ui/Miro/MiroWebDriver.h"
#include "ui/Miro/MiroWebPage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSslCertificate>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <memory>

namespace zuvo::test {

// The web driver's waits shortened for the loopback fake, which answers at once.
inline MiroDriverTiming fastDriverTiming()
{
    MiroDriverTiming timing;
    timing.settle = std::chrono::milliseconds(300);
    timing.afterSelect = std::chrono::milliseconds(150);
    timing.copyWait = std::chrono::milliseconds(100);
    timing.dashboardPoll = std::chrono::milliseconds(100);
    timing.listingScript.timeout = std::chrono::seconds(20);
    timing.copyScript.timeout = std::chrono::seconds(5);
    return timing;
}

// The web views accept exactly the fake service's certificate besides the system's roots.
inline void trustTheFakeCertificate()
{
    MiroWebPage::setCertificateTrust([fingerprint = FakeMiroPages::certificateFingerprint()](const QSslCertificate& c) {
        return QString::fromLatin1(c.digest(QCryptographicHash::Sha256).toHex()) == fingerprint;
    });
}

inline void prepareWebEngine()
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    trustTheFakeCertificate();
}

// The page's value of a plain (synchronous) expression.
inline QVariant evaluate(QWebEnginePage* page, const QString& expression)
{
    return QCoro::waitFor(evaluateInPage(page, expression, std::chrono::seconds(10))).value_or(QVariant());
}

class MiroWebTest : public ::testing::Test {
protected:
    MiroWebTest()
    {
        prepareWebEngine();
        profile = std::make_unique<QWebEngineProfile>(); // off the record: nothing on disk
        pages = std::make_unique<FakeMiroPages>(server);
        service = MiroService{QStringLiteral("localhost"), server.port()};
        // The listing's content service is the fake itself.
        hosts = MiroListingHosts{QStringLiteral("^no-such-host$"), QStringLiteral("localhost:%1").arg(server.port())};
    }
    ~MiroWebTest() override
    {
        driver.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    MiroWebDriver& makeDriver(bool shown = true)
    {
        driver = std::make_unique<MiroWebDriver>(service, hosts, profile.get());
        driver->setTiming(fastDriverTiming());
        if (shown) {
            QWidget* view = driver->webView();
            view->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        }
        return *driver;
    }

    bool waitForPath(QWebEnginePage* page, const QString& path, int ms = 20000)
    {
        return waitUntil([&] { return page->url().path() == path; }, ms);
    }

    // Waits until the page's document answers and shows `marker` in its body.
    bool waitForContent(QWebEnginePage* page, const QString& marker, int ms = 20000)
    {
        return waitUntil(
            [&] {
                const QVariant text = evaluate(page, QStringLiteral("document.body ? document.body.innerHTML : ''"));
                return text.toString().contains(marker);
            },
            ms);
    }

    void signIn(MiroWebDriver& d)
    {
        d.page()->load(service.url(QStringLiteral("/login/")));
        ASSERT_TRUE(waitForPath(d.page(), FakeMiroPages::orgDashboardPath()));
        ASSERT_TRUE(waitForContent(d.page(), QStringLiteral("Dashboard")));
    }

    FakeMiroServer server;
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<FakeMiroPages> pages;
    MiroService service;
    MiroListingHosts hosts;
    std::unique_ptr<MiroWebDriver> driver;
};

} // namespace zuvo::test
