#include "ui/Miro/MiroWebDriver.h"

#include "core/Miro/MiroBackupError.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Assets/MiroImageFiles.h"
#include "core/Miro/Capture/MiroPageScriptError.h"
#include "ui/Miro/Log/MiroUiLog.h"
#include "core/Miro/Transport/MiroWait.h"
#include "ui/Miro/MiroBackupWebView.h"
#include "ui/Miro/MiroPageScripts.h"
#include "ui/Miro/MiroWebPage.h"
#include "ui/Miro/MiroWebProfile.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWidget>

namespace zuvo {

namespace {

QWebEngineScript clipboardHookScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("zuvo-clipboard-hook"));
    script.setSourceCode(MiroPageScripts::clipboardHook());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setWorldId(QWebEngineScript::MainWorld);
    return script;
}

bool isOrgPage(const QUrl& url) { return !url.isEmpty() && url.path().contains(QLatin1String("/org/")); }

} // namespace

// The capture's view of the driver's web view.
class MiroWebDriver::CapturePage : public MiroCapturePage {
public:
    explicit CapturePage(MiroWebDriver& driver) : driver_(driver) {}

    void setLocked(bool locked) override
    {
        if (driver_.webView_)
            driver_.webView_->setLocked(locked);
    }
    void load(const QUrl& url) override { driver_.load(url); }
    bool isLoading() const override { return driver_.loading_; }
    QUrl url() const override { return driver_.webView_ ? driver_.page()->url() : QUrl(); }
    void selectAll() override
    {
        if (driver_.webView_)
            driver_.webView_->selectAllContent();
    }
    void resignFocus() override
    {
        if (driver_.webView_)
            driver_.webView_->resignFocus();
    }
    QCoro::Task<std::optional<MiroCopyResult>> copy() override { return driver_.copySelection(); }

private:
    MiroWebDriver& driver_;
};

MiroWebDriver::MiroWebDriver(MiroService service, MiroListingHosts hosts, QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), service_(std::move(service)), hosts_(std::move(hosts)),
      profile_(profile ? profile : miroWebProfile())
{
    MiroWebPage* page = makePage();
    webView_ = new MiroBackupWebView(page);
    page->setParent(webView_);
    webView_->resize(viewWidth, viewHeight);
    watchMainPage(page);
}

// Every page, the main one and pop-ups alike, shares the session and the
// clipboard hook, and opens pop-ups of its own.
MiroWebPage* MiroWebDriver::makePage()
{
    auto* page = new MiroWebPage(profile_);
    page->scripts().insert(clipboardHookScript());
    page->setPopupsAllowed(true);
    page->setPopupHandler([this] { return openPopup(); });
    return page;
}

void MiroWebDriver::watchMainPage(MiroWebPage* page)
{
    connect(page, &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    // The flag of loadFinished is not trusted (loopback pages that did load
    // report false): the URL decides.
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        loading_ = false;
        finished();
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                qCWarning(lcMiroUi) << "The Miro page's renderer ended, status" << int(status) << "exit code"
                                    << exitCode;
                pageEnded_ = true;
                loading_ = false;
            });
}

void MiroWebDriver::renewPageIfEnded()
{
    if (!pageEnded_ || !webView_)
        return;
    // The dead page would keep its URL and take no script: a new one starts
    // from nothing (the session is the profile's, so it stays signed in).
    MiroWebPage* ended = page();
    MiroWebPage* fresh = makePage();
    webView_->setMiroPage(fresh);
    fresh->setParent(webView_);
    watchMainPage(fresh);
    ended->disconnect(this);
    ended->deleteLater();
    pageEnded_ = false;
    loading_ = false;
}

MiroWebDriver::~MiroWebDriver()
{
    for (const QPointer<QWidget>& window : popups_)
        delete window.data();
    delete webView_.data();
}

MiroWebPage* MiroWebDriver::page() const { return webView_ ? static_cast<MiroWebPage*>(webView_->page()) : nullptr; }

std::vector<QWidget*> MiroWebDriver::popups() const
{
    std::vector<QWidget*> open;
    for (const QPointer<QWidget>& window : popups_) {
        if (window)
            open.push_back(window);
    }
    return open;
}

void MiroWebDriver::load(const QUrl& url)
{
    if (!webView_)
        return;
    // Loading from the request on: until the engine reports the start, the
    // view still shows the page before.
    loading_ = true;
    page()->load(url);
    const quint64 number = ++loadNumber_;
    QTimer::singleShot(timing_.loadTimeout, this, [this, number] {
        if (number == loadNumber_ && loading_ && webView_)
            page()->triggerAction(QWebEnginePage::Stop);
    });
}

void MiroWebDriver::finished()
{
    if (webView_ && onSignedIn_ && isMiroAppURL(service_, page()->url()))
        onSignedIn_();
}

QWebEnginePage* MiroWebDriver::openPopup()
{
    auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(QStringLiteral("Sign in"));
    window->setFixedSize(600, 700);
    MiroWebPage* page = makePage();
    auto* view = new QWebEngineView(window);
    view->setPage(page);
    page->setParent(view);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    connect(page, &QWebEnginePage::windowCloseRequested, this, [this, window] { popupClosed(window); });
    popups_.emplace_back(window);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
    return page;
}

void MiroWebDriver::popupClosed(QWidget* window)
{
    std::erase_if(popups_, [window](const QPointer<QWidget>& open) { return !open || open == window; });
    window->close();
    window->deleteLater();
}

QCoro::Task<std::optional<MiroCopyResult>> MiroWebDriver::copySelection()
{
    const QVariant value = co_await runMiroPageScript(page(), MiroPageScripts::copyScript(timing_.copyWait),
                                                      timing_.copyScript, nullptr);
    co_return copyResultFromScript(value);
}

QCoro::Task<void> MiroWebDriver::loadEnded(std::shared_ptr<MiroCancellation> cancellation)
{
    QElapsedTimer waiting;
    waiting.start();
    while (webView_ && loading_) {
        // As a load of the driver's own is at its timeout (load), so is one
        // the page or the user started.
        if (waiting.hasExpired(timing_.loadTimeout.count())) {
            page()->triggerAction(QWebEnginePage::Stop);
            waiting.restart();
        }
        co_await waitCancellably(timing_.dashboardPoll, cancellation);
    }
}

QCoro::Task<std::vector<MiroBoardSummary>> MiroWebDriver::listBoards(std::shared_ptr<MiroCancellation> cancellation)
{
    if (!webView_)
        throw MiroBackupError::noAccess();
    renewPageIfEnded();
    if (!isOrgPage(page()->url())) {
        load(dashboardURL());
        for (int check = 0; check < timing_.attempts; ++check) {
            if (webView_ && isOrgPage(page()->url()))
                break;
            co_await waitCancellably(timing_.dashboardPoll, cancellation);
        }
    }
    // The listing reads the page as it stands once its load is over: a script
    // run while the next page is on its way goes with the document it ran in.
    co_await loadEnded(cancellation);
    if (!webView_)
        throw MiroBackupError::noAccess();
    if (pageEnded_) // while it loaded the dashboard
        throw MiroBackupError::listingFailed(miroPageEndedMessage());
    QVariant value;
    try {
        // The page keeps its own time bound as well, a little past ours, in
        // case the stop never reaches it.
        const MiroPageScripts::ListingLimits limits{
            timing_.listingRequests, timing_.listingScript.timeout + std::chrono::seconds(30), timing_.listingBytes};
        value = co_await runMiroPageScript(page(), MiroPageScripts::listingScript(service_, hosts_, limits),
                                           timing_.listingScript, cancellation);
    } catch (const MiroPageScriptError& error) {
        throw MiroBackupError::listingFailed(error.message());
    }
    if (value.typeId() != QMetaType::QString)
        throw MiroBackupError::noAccess();
    const QString text = value.toString();
    if (text.size() > kMaxPageScriptText)
        throw MiroBackupError::listingFailed(QStringLiteral("The listing is too large."));
    co_return MiroBoardSummary::parseListing(text.toUtf8());
}

QCoro::Task<QString> MiroWebDriver::captureBoard(QString boardID, std::shared_ptr<MiroCancellation> cancellation)
{
    renewPageIfEnded();
    CapturePage capturePage(*this);
    MiroCaptureTiming timing{timing_.settle, timing_.afterSelect, timing_.attempts};
    co_return co_await captureMiroBoard(capturePage, service_, std::move(boardID), timing, std::move(cancellation));
}

} // namespace zuvo
