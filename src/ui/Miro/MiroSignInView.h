#pragma once
// The sign-in sheet: Miro's login page in a web view on the application's
// profile under a short explanation and a "Done" button (the default). It ends
// itself when the view reaches a Miro app page, when "Done" is pressed or when
// it is closed; `onDone` runs once, whichever comes first.
#include "core/Miro/Transport/MiroService.h"

#include <QDialog>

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

    explicit MiroSignInView(std::function<void()> onDone, MiroService service = MiroService::fromSettings(),
                            QWebEngineProfile* profile = nullptr, QWidget* parent = nullptr);

    QWebEngineView* webView() const { return webView_; }
    QPushButton* doneButton() const { return doneButton_; }

    void done(int result) override;

private:
    void finish();

    std::function<void()> onDone_;
    MiroService service_;
    QWebEngineView* webView_;
    QPushButton* doneButton_;
};

} // namespace zuvo
