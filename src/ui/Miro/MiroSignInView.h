#pragma once
// The sign-in sheet: Miro's login page in a web view on the application's
// profile under a short explanation and a "Done" button (the default). It ends
// itself when the view reaches a Miro app page, when "Done" is pressed or when
// it is closed; `onDone` runs once, whichever comes first. Escape cancels the
// sheet without `onDone`. A load still running after `loadTimeout` is stopped
// (`loadStopped`); the user can still press "Done".
#include "core/Miro/Transport/MiroService.h"

#include <QDialog>

#include <chrono>
#include <functional>

class QPushButton;
class QWebEngineProfile;
class QWebEngineView;

namespace zuvo {

class MiroSignInView : public QDialog {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 720;
    static constexpr int minimumHeight = 600;

    static constexpr std::chrono::milliseconds loadTimeout{60000};

    explicit MiroSignInView(std::function<void()> onDone, MiroService service = MiroService::fromSettings(),
                            QWebEngineProfile* profile = nullptr, QWidget* parent = nullptr,
                            std::chrono::milliseconds timeout = loadTimeout);

    QWebEngineView* webView() const { return webView_; }
    QPushButton* doneButton() const { return doneButton_; }
    // From the request of the login page until the engine reports its end or
    // the time-out stops it.
    bool isLoading() const { return loading_; }

    // Escape: ends the sheet without calling `onDone`.
    void reject() override;

signals:
    // The login page was still loading at the time-out and was stopped.
    void loadStopped();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finish();
    void stopLoading();

    std::function<void()> onDone_;
    MiroService service_;
    QWebEngineView* webView_;
    QPushButton* doneButton_;
    bool loading_ = false;
};

} // namespace zuvo
