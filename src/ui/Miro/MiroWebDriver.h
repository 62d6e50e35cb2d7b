#pragma once
// Drives Miro's web application in one signed-in web view with page scripts:
// tells when the view reaches an app page, opens pop-up windows while the user
// signs in, lists the account's boards and captures one board at a time.
// Every view shares the application's web profile, so the session is one.
// When the page's renderer ends (a crash, or the system ending it for its
// memory), the next listing or capture starts on a new page. Main thread.
#include "core/Miro/Capture/MiroBoardCapture.h"
#include "core/Miro/Capture/MiroBoardCapturing.h"
#include "core/Miro/Listing/MiroBoardListing.h"
#include "core/Miro/Listing/MiroListingHosts.h"
#include "core/Miro/Transport/MiroService.h"
#include "ui/Miro/MiroPageScriptRunner.h"
#include "ui/Miro/MiroPageScripts.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QWebEngineProfile;
class QWidget;

namespace zuvo {

class MiroBackupWebView;
class MiroWebPage;

struct MiroDriverTiming {
    std::chrono::milliseconds settle{3000};      // before each capture attempt
    int attempts = 30;                           // capture attempts, and dashboard checks
    std::chrono::milliseconds afterSelect{1000}; // between select-all and copy
    std::chrono::milliseconds copyWait{500};     // inside the copy script
    std::chrono::milliseconds dashboardPoll{1000};
    std::chrono::milliseconds loadTimeout{60000}; // a load still running then is stopped
    MiroScriptTiming listingScript{std::chrono::minutes(10), std::chrono::milliseconds(100)};
    int listingRequests = 10000;                             // the listing's requests at most, pages included
    qint64 listingBytes = MiroPageScripts::kMaxListingBytes; // the bytes of Miro's answers one listing reads at most
    MiroScriptTiming copyScript{std::chrono::seconds(30), std::chrono::milliseconds(50)};
};

class MiroWebDriver : public QObject, public MiroBoardListing, public MiroBoardCapturing {
    Q_OBJECT

public:
    static constexpr int viewWidth = 1280;
    static constexpr int viewHeight = 820;

    explicit MiroWebDriver(MiroService service = MiroService::fromSettings(),
                           MiroListingHosts hosts = MiroListingHosts::fromSettings(),
                           QWebEngineProfile* profile = nullptr, QObject* parent = nullptr);
    ~MiroWebDriver() override;

    // The one web view; the backup window hosts it in its own layout.
    MiroBackupWebView* webView() const { return webView_; }
    MiroWebPage* page() const;

    // Called on every finished navigation of the view to a Miro app page.
    void setOnSignedIn(std::function<void()> callback) { onSignedIn_ = std::move(callback); }

    // The pop-up windows pages opened that are still open, in opening order.
    std::vector<QWidget*> popups() const;

    const MiroDriverTiming& timing() const { return timing_; }
    void setTiming(MiroDriverTiming timing) { timing_ = timing; }

    QUrl loginURL() const { return service_.url(QStringLiteral("/login/")); }
    QUrl dashboardURL() const { return service_.url(QStringLiteral("/app/dashboard/")); }

    QCoro::Task<std::vector<MiroBoardSummary>> listBoards(std::shared_ptr<MiroCancellation> cancellation) override;
    QCoro::Task<QString> captureBoard(QString boardID, std::shared_ptr<MiroCancellation> cancellation) override;

    // Whether the view is loading a page (between load start and end).
    bool isLoading() const { return loading_; }
    // Loads a page into the view, stopping it if it is still loading after
    // the load timeout.
    void load(const QUrl& url);

private:
    class CapturePage;

    MiroWebPage* makePage();
    void watchMainPage(MiroWebPage* page);
    void renewPageIfEnded();
    void finished();
    QWebEnginePage* openPopup();
    void popupClosed(QWidget* window);
    QCoro::Task<std::optional<MiroCopyResult>> copySelection();
    // Until the view's page load under way, if any, has ended.
    QCoro::Task<void> loadEnded(std::shared_ptr<MiroCancellation> cancellation);

    MiroService service_;
    MiroListingHosts hosts_;
    QWebEngineProfile* profile_;
    QPointer<MiroBackupWebView> webView_;
    std::function<void()> onSignedIn_;
    std::vector<QPointer<QWidget>> popups_;
    MiroDriverTiming timing_;
    bool loading_ = false;
    bool pageEnded_ = false; // the main page's renderer ended
    quint64 loadNumber_ = 0;
};

} // namespace zuvo
