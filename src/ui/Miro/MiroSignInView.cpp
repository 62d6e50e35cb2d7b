#include "ui/Miro/MiroSignInView.h"

#include "core/Miro/Assets/MiroImageFiles.h"
#include "ui/Miro/MiroWebPage.h"
#include "ui/Miro/MiroWebProfile.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace zuvo {

MiroSignInView::MiroSignInView(std::function<void()> onDone, MiroService service, QWebEngineProfile* profile,
                               QWidget* parent, std::chrono::milliseconds timeout)
    : QDialog(parent), onDone_(std::move(onDone)), service_(std::move(service))
{
    setWindowTitle(QStringLiteral("Sign in to Miro"));
    setMinimumSize(minimumWidth, minimumHeight);

    auto* message = new QLabel(
        QStringLiteral("Sign in to Miro so Zuvo can save your images. This window closes when you are signed in."));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    doneButton_ = new QPushButton(QStringLiteral("Done"));
    doneButton_->setDefault(true);
    doneButton_->setAutoDefault(true);
    connect(doneButton_, &QPushButton::clicked, this, &MiroSignInView::finish);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 8, 8);
    header->addWidget(message, 1);
    header->addWidget(doneButton_);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    // The sheet's page has no script and opens no windows.
    auto* page = new MiroWebPage(profile ? profile : miroWebProfile());
    webView_ = new QWebEngineView;
    webView_->setPage(page);
    page->setParent(webView_);
    webView_->setFocusPolicy(Qt::ClickFocus);
    connect(page, &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    connect(page, &QWebEnginePage::loadFinished, this, [this, page] {
        loading_ = false;
        if (isMiroAppURL(service_, page->url()))
            finish();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(divider);
    layout->addWidget(webView_, 1);

    const QUrl login = service_.url(QStringLiteral("/login/"));
    if (login.isValid()) {
        // Loading from the request on: the engine may report the start only
        // after the time-out, and the load must be stopped all the same.
        loading_ = true;
        page->load(login);
        // The login page gets as long as any request; a load still running
        // then is stopped (pages it leads to load on the web engine's terms).
        QTimer::singleShot(timeout, this, &MiroSignInView::stopLoading);
    }
    doneButton_->setFocus();
}

void MiroSignInView::finish()
{
    // Emptied on first use: later app pages, presses or closes do nothing.
    std::function<void()> callback = std::exchange(onDone_, nullptr);
    if (callback)
        callback();
    if (isVisible())
        QDialog::done(Accepted);
}

void MiroSignInView::stopLoading()
{
    if (!loading_)
        return;
    webView_->page()->triggerAction(QWebEnginePage::Stop);
    // A load stopped before the engine reported its start may report nothing more.
    loading_ = false;
    emit loadStopped();
}

void MiroSignInView::reject()
{
    onDone_ = nullptr; // later app pages, presses and closes do nothing
    QDialog::done(Rejected);
}

void MiroSignInView::closeEvent(QCloseEvent* event)
{
    // Closing the window ends the sign-in as "Done" does.
    finish();
    event->accept();
}

} // namespace zuvo
