/*
 * Applies the page's rules at the points where the web engine asks: certificate errors arrive by
 * signal, navigations, actions and new windows through overrides. Lock and pop-up state belongs to
 * one page, but the certificate trust is shared by the whole process and the user agent by the
 * profile, so changing either reaches other pages.
 */
#include "ui/Miro/MiroWebPage.h"

#include <QRegularExpression>
#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace zuvo {

namespace {

MiroWebPage::CertificateTrust& certificateTrust()
{
    static MiroWebPage::CertificateTrust trust;
    return trust;
}

void judgeCertificate(QWebEngineCertificateError error)
{
    const QList<QSslCertificate> chain = error.certificateChain();
    const MiroWebPage::CertificateTrust& trust = certificateTrust();
    // With no trust installed or an empty chain, control falls through to the rejection.
    if (trust && !chain.isEmpty() && trust(chain.first())) {
        error.acceptCertificate();
        return;
    }
    error.rejectCertificate();
}

} // namespace

MiroWebPage::MiroWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    const QString agent = userAgentWithoutQtToken(profile->httpUserAgent());
    // Pages share a profile, so once one has removed the token, later ones find nothing to change.
    if (agent != profile->httpUserAgent())
        profile->setHttpUserAgent(agent);
    connect(this, &QWebEnginePage::certificateError, this, &judgeCertificate);
    // Windows open only on a user's gesture.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
}

void MiroWebPage::setCertificateTrust(CertificateTrust trust) { certificateTrust() = std::move(trust); }

QString MiroWebPage::userAgentWithoutQtToken(const QString& agent)
{
    // The blanks before the token go with it: "A/1 QtWebEngine/2 B/3" becomes "A/1 B/3".
    static const QRegularExpression token(QStringLiteral("\\s*QtWebEngine/\\S+"));
    return QString(agent).remove(token).simplified();
}

bool MiroWebPage::isBlockedWhileLocked(WebAction action)
{
    switch (action) {
    case Paste:
    case PasteAndMatchStyle:
    case Cut:
    case Undo:
    case Redo:
        return true;
    default:
        return false;
    }
}

void MiroWebPage::triggerAction(WebAction action, bool checked)
{
    // Stop still passes while locked, so the driver can end a load at its timeout.
    if (locked_ && isBlockedWhileLocked(action))
        return;
    QWebEnginePage::triggerAction(action, checked);
}

bool MiroWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Subframes may use other schemes.
    if (isMainFrame && url.scheme() != QLatin1String("https") && url != QUrl(QStringLiteral("about:blank")))
        return false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage* MiroWebPage::createWindow(WebWindowType)
{
    // Calling an empty handler would throw, so it counts as a refusal.
    if (!popupsAllowed_ || locked_ || !popupHandler_) {
        ++refusedPopups_;
        return nullptr;
    }
    return popupHandler_();
}

} // namespace zuvo
