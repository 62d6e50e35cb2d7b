#pragma once
// The share bar at the top trailing corner of the board window: the save
// status of the open document and the "Share" button, whose menu saves a copy
// of the board's bundle folder where the user chooses ("<title>.zuvo") or shows
// the bundle in the file manager. Sharing saves the board first and shares
// nothing when that save fails (the save status then shows why).
#include "ui/Style/FileManagerReveal.h"
#include "ui/Style/FloatingPanel.h"

#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <optional>

class QMenu;
class QPushButton;

namespace zuvo {

class BoardDocument;
class SaveStatusView;

class BoardShareBar final : public FloatingPanel {
    Q_OBJECT

public:
    // Asks where the copy goes, proposing a path; none when the user cancels.
    using TargetChooser = std::function<std::optional<QString>(QWidget* parent, const QString& proposed)>;
    // Asks whether the item at the path may be replaced.
    using ReplaceQuestion = std::function<bool(QWidget* parent, const QString& target)>;

    BoardShareBar(BoardDocument& document, QString bundlePath, QWidget* parent = nullptr);

    const QString& bundlePath() const { return bundlePath_; }
    SaveStatusView* saveStatus() const { return status_; }
    QPushButton* shareButton() const { return share_; }
    QMenu* shareMenu() const { return menu_; }
    // The panel's width while the save status shows its widest text: what the
    // editor keeps free for the bar, so nothing moves when the status comes and goes.
    int widestPanelWidth() const;
    // The save status as the dot alone, where the window is too narrow for its text.
    void setCompactStatus(bool compact);

    // The board's title, which names the copy.
    void setTitleSource(std::function<QString()> title) { title_ = std::move(title); }
    void setTargetChooser(TargetChooser chooser) { chooseTarget_ = std::move(chooser); }
    void setReplaceQuestion(ReplaceQuestion question) { askReplace_ = std::move(question); }
    void setFileManager(FileManagerReveal reveal) { fileManager_ = std::move(reveal); }

    // Saves the board; false (sharing stops) when the save failed.
    bool saveBeforeSharing();
    // "Save a Copy…": saves, asks where, asks before replacing anything there,
    // copies the bundle and says so. Returns where the copy went; failures are
    // shown in an alert.
    std::optional<QString> saveACopy();
    // "Show in File Manager": saves, then reveals the bundle folder; where no
    // file manager can show it, an alert gives the folder's path.
    bool showInFileManager();

    // The alert the last action showed while it is open (for tests), else null.
    QMessageBox* alert() const { return alert_; }

signals:
    // The panel's size changed (the save status came or went).
    void panelResized();

private:
    void placeStatus();
    void showAlert(const QString& title, const QString& message);

    QPointer<BoardDocument> document_;
    QString bundlePath_;
    SaveStatusView* status_ = nullptr;
    QPushButton* share_ = nullptr;
    QMenu* menu_ = nullptr;
    std::function<QString()> title_;
    TargetChooser chooseTarget_;
    ReplaceQuestion askReplace_;
    FileManagerReveal fileManager_ = FileManagerReveal::system();
    QPointer<QMessageBox> alert_;
};

} // namespace zuvo
