#pragma once
// Whether the open board has changes that are not on disk yet: nothing while
// all is saved, an orange dot with "Unsaved changes" while a change waits for
// the autosave, and "Not saved" after a failed save, which also raises the
// alert "Could Not Save Board" with the error, "Retry" (save now) and
// "Dismiss" (clear the error; the changes stay marked unsaved).
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QLabel;
class QMessageBox;

namespace zuvo {

class BoardDocument;

class SaveStatusView final : public QWidget {
    Q_OBJECT

public:
    explicit SaveStatusView(BoardDocument& document, QWidget* parent = nullptr);
    ~SaveStatusView() override;

    QLabel* label() const { return label_; }
    // The save-error alert while it is shown, else null.
    QMessageBox* alert() const { return alert_; }

    // Whether the indicator shows anything (the share bar insets it then).
    bool isShowingStatus() const;
    // While withheld the alert stays away (and goes, if it is up): the window
    // asks about the same failure in an alert of its own.
    void setAlertWithheld(bool withheld);
    // The width of the widest indicator it can show, so that the bars around
    // it can keep their places whatever it shows.
    int widestStatusWidth() const;
    // Compact, the indicator is the orange dot alone (its text stays its
    // accessible name and becomes its tooltip): for windows too narrow for both.
    bool isCompact() const { return compact_; }
    void setCompact(bool compact);

signals:
    void statusChanged();

private:
    void showStatus();
    void showAlert();
    void closeAlert();

    QPointer<BoardDocument> document_;
    QLabel* dot_ = nullptr;
    QLabel* label_ = nullptr;
    bool compact_ = false;
    QPointer<QMessageBox> alert_;
    bool alertWithheld_ = false;
};

} // namespace zuvo
