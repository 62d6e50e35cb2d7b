#pragma once
// The floating bar of the board window that reports the paste model's work:
// a progress bar and "saved of total" while images download; afterwards the
// failed paste or the failed images, with "Sign in to Miro", "Retry" and
// "Dismiss". Everything it shows is read from the model; it is hidden (and
// takes no room) while the model's showsBanner is false.
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zuvo {

class BoardPasteModel;
class MiroPasteViewModel;

class MiroPasteBanner : public QWidget {
    Q_OBJECT

public:
    static constexpr int bannerHeight = 44;
    static constexpr int progressWidth = 140;

    explicit MiroPasteBanner(MiroPasteViewModel& model, QWidget* parent = nullptr);

    // For the board window's banner host: a banner over a Miro paste model,
    // none for any other model.
    static QWidget* make(BoardPasteModel& model, QWidget* parent);
    static std::function<QWidget*(BoardPasteModel&, QWidget*)> factory() { return &MiroPasteBanner::make; }

    // The status text as shown ("Downloading images from Miro", the paste
    // error or the failure sentence).
    QString statusText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void signIn();
    void retry();
    void dismiss();

    MiroPasteViewModel& model_;
    QLabel* symbol_;
    QLabel* status_;
    QProgressBar* progress_;
    QLabel* count_;
    QPushButton* signIn_;
    QPushButton* retry_;
    QPushButton* dismiss_;
};

// "3 images could not be downloaded", "1 image need a Miro sign-in to download".
QString miroFailureSentence(std::size_t failures, bool needsSignIn);

} // namespace zuvo
