#pragma once
// The page of every Miro web view: main-frame navigations go only to https
// (or about:blank); a certificate that the system's roots do not vouch for is
// refused unless the certificate trust installed by code accepts it (the
// program installs none; tests install one for their fake service); new
// windows come only from the pop-up handler, and only while pop-ups are
// allowed; while locked, the editing actions (paste, cut, undo, redo) do
// nothing.
#include <QWebEnginePage>

#include <functional>

class QSslCertificate;

namespace zuvo {

class MiroWebPage : public QWebEnginePage {
    Q_OBJECT

public:
    using PopupHandler = std::function<QWebEnginePage*()>;
    // Whether to accept a certificate with an error, by its own (first) certificate.
    using CertificateTrust = std::function<bool(const QSslCertificate&)>;

    explicit MiroWebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }

    // Without a handler, or while pop-ups are refused, pages open no windows.
    void setPopupHandler(PopupHandler handler) { popupHandler_ = std::move(handler); }
    void setPopupsAllowed(bool allowed) { popupsAllowed_ = allowed; }
    int refusedPopups() const { return refusedPopups_; }

    void triggerAction(WebAction action, bool checked = false) override;
    static bool isBlockedWhileLocked(WebAction action);

    // Of every page from now on; none (the default) refuses every such certificate.
    static void setCertificateTrust(CertificateTrust trust);

    // The user agent of the profile without Qt's own token.
    static QString userAgentWithoutQtToken(const QString& agent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    bool locked_ = false;
    bool popupsAllowed_ = false;
    int refusedPopups_ = 0;
    PopupHandler popupHandler_;
};

} // namespace zuvo
